// Frames of the battle's animations allocate nothing: the pictures are fetched when the
// animations are made, and the bolt table, the mosaic's offsets and the zoom's columns live in
// the object. A binary of its own, as it replaces the global operator new to count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/CBattleAnimations.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CDataPaths.h"
#include "platform/CRandom.h"
#include "platform/Geometry.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"
#include "tools/dwq/CDwqWriter.h"


namespace {
// Writes a w by h sheet to dwq/sys/<name>.dwq whose colours cycle over seven greys and whose alpha
// is 255 where i % 5 is non-zero, else 0 or 100 by i % 3 (i = 5 gives 0, i = 15 gives 100).
void WriteSheet(TempDir& data, const char* name, int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  std::vector<std::uint8_t> alpha(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) {
    px[i] = static_cast<std::uint32_t>(i % 7) * 0x202020u;
    alpha[i] = static_cast<std::uint8_t>(i % 5 ? 255 : i % 3 ? 0 : 100);
  }
  CDwqWriter::Bytes bytes;
  ASSERT_TRUE(CDwqWriter::Write('3', px.data(), alpha.data(), w, h, bytes));
  data.Write(std::string("dwq/sys/") + name + ".dwq", std::string(bytes.begin(), bytes.end()));
}
}  // namespace

TEST(BattleAnimationsNoAllocation, NoFrameAllocates) {
  TempDir data;
  ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
  // The sheets are written under this root before the animations object is constructed below.
  CDataPaths::SetDataRoot(data.path());
  WriteSheet(data, CBattleAnimations::kAttackPicture, 300, 336);
  WriteSheet(data, CBattleAnimations::kAttackSheet2, 660, 248);
  WriteSheet(data, CBattleAnimations::kAttackSheet3, 900, 150);
  WriteSheet(data, CBattleAnimations::kDialogPicture, 360, 150);
  CPicture intro(kScreenWidth, kScreenHeight), background(kScreenWidth, kScreenHeight), hurt(kScreenWidth, kScreenHeight);
  std::uint8_t* mask = hurt.EditableMask();
  ASSERT_NE(mask, nullptr);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    intro.Pixels()[i] = static_cast<std::uint32_t>(i) & 0xFFFFFF;
    background.Pixels()[i] = static_cast<std::uint32_t>(i * 7) & 0xFFFFFF;
    hurt.Pixels()[i] = static_cast<std::uint32_t>(i * 3) & 0xFFFFFF;
    // Columns 201 to 599 of each row are opaque; elsewhere every third pixel is 128 and the rest
    // clear.
    mask[i] = static_cast<std::uint8_t>(i % 800 > 200 && i % 800 < 600 ? 255 : i % 3 ? 0 : 128);
  }
  CSystemPictures cache;
  CBattleAnimations anim(cache);
  anim.SetPictures({&intro, &background, &hurt});
  // A fixed seed makes the random-driven frames the same on every run.
  CRandom::Seed(5);

  // Counting starts here, so the pictures, the cache and the animations object made above are not
  // counted.
  const long long before = g_allocations;
  for (int kind = 0; kind < 4; ++kind)
    for (int n = BattleIntroLength(kind); n >= 0; --n) anim.DrawIntro(kind, n);
  // Making the bolts falls inside the counted stretch, so it must not allocate either.
  anim.MakeBolts();
  for (int move = 101; move <= 111; ++move)
    for (int n = BattleMoveLength(move); n >= 0; --n) {
      // Only move 110 takes the captured path, so both outcomes of a capture are drawn.
      anim.DrawMove(move, n, move == 110);
      if (move <= 104) anim.DrawCombo(n);
    }
  for (int n = 40; n >= 0; --n) anim.DrawEnd(2, n);
  for (int n = 60; n >= 0; --n) anim.DrawEnd(3, n), anim.DrawEnd(4, n);
  EXPECT_EQ(g_allocations - before, 0);

  // Global back buffer and data root are reset for the tests that follow.
  CBackBuffer::Destroy();
  CDataPaths::SetDataRoot(".");
}
