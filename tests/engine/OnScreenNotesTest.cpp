// The on-screen note: drawn for the presentation only, shown for two seconds of frames, and never
// a reason to present a frame in which nothing changed.
#include "engine/COnScreenNotes.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/CBackBuffer.h"

namespace {

class OnScreenNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBackBuffer::Create(800, 600));
    // A picture in which every pixel differs, so a pixel put back in the wrong place shows.
    for (int i = 0; i < 800 * 600; ++i) CBackBuffer::Pixels()[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::BeginFrameDirty();  // the creation's full redraw is used up
  }
  void TearDown() override { CBackBuffer::Destroy(); }

  std::vector<std::uint32_t> Picture() const {
    return std::vector<std::uint32_t>(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
  }
  // One frame as the engine runs it: the clock, the frame's own drawing, the note around the
  // presentation. Answers the dirty rectangles the presentation would have shown.
  int Frame(COnScreenNotes& notes, int elapsed = 50) {
    CBackBuffer::BeginFrameDirty();
    notes.Advance(elapsed);
    notes.DrawOver();
    const int count = CBackBuffer::IsFullRedraw() ? -1 : CBackBuffer::DirtyCount();
    notes.Restore();
    return count;
  }

  COnScreenNotes notes{nullptr};  // no printer: the box alone
};

TEST_F(OnScreenNotesTest, TheBoxDarkensOnlyItsAreaAndEverythingIsPutBack) {
  const std::vector<std::uint32_t> before = Picture();
  notes.Show("Screenshot saved: ~/Pictures/orvalle/demo-20010401-120000.png");
  const SRect r = notes.Area();
  ASSERT_GT(r.w, 100);
  ASSERT_GT(r.h, 10);
  EXPECT_EQ(r.x, COnScreenNotes::kMargin);
  EXPECT_EQ(r.y, COnScreenNotes::kMargin);
  EXPECT_LE(r.x + r.w, 800);

  CBackBuffer::BeginFrameDirty();
  notes.DrawOver();
  const std::vector<std::uint32_t> drawn = Picture();
  long long changedOutside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 800 + x;
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      if (!inside) {
        changedOutside += drawn[i] != before[i];
        continue;
      }
      // 60 % black: each channel keeps floor(v * 103 / 256).
      std::uint32_t want = 0;
      for (int shift : {0, 8, 16}) want |= (((before[i] >> shift) & 0xFF) * 103 / 256) << shift;
      ASSERT_EQ(drawn[i], want) << x << "," << y;
    }
  EXPECT_EQ(changedOutside, 0);
  notes.Restore();
  EXPECT_EQ(Picture(), before);
}

TEST_F(OnScreenNotesTest, ShownForTwoSecondsAndPresentedOnlyWhenItOrWhatIsUnderItChanges) {
  notes.Show("Copied");
  const SRect r = notes.Area();
  // The frame it appears in shows its area; then idle frames present nothing.
  EXPECT_EQ(Frame(notes), 1);
  int x, y, w, h;
  ASSERT_TRUE(CBackBuffer::GetDirtyRect(0, x, y, w, h));
  EXPECT_EQ((SRect{x, y, w, h}), r);
  EXPECT_EQ(Frame(notes), 0);
  const std::vector<std::uint32_t> clean = Picture();

  // Something drawn under it: the note is drawn again over it (its area joins the frame).
  CBackBuffer::BeginFrameDirty();
  notes.Advance(50);
  CBackBuffer::AddDirtyRect(r.x + 2, r.y + 2, 4, 4);
  notes.DrawOver();
  EXPECT_NE(Picture(), clean) << "the note covers the new drawing";
  EXPECT_EQ(CBackBuffer::DirtyCount(), 2);
  notes.Restore();
  EXPECT_EQ(Picture(), clean);
  // Something drawn elsewhere leaves it alone.
  CBackBuffer::BeginFrameDirty();
  notes.Advance(50);
  CBackBuffer::AddDirtyRect(700, 500, 4, 4);
  notes.DrawOver();
  EXPECT_EQ(Picture(), clean);
  EXPECT_EQ(CBackBuffer::DirtyCount(), 1);
  notes.Restore();

  // 4 frames of 50 ms so far; it goes after 2000 ms in all, and its area is shown once more.
  for (int frame = 5; frame < 40; ++frame) {
    Frame(notes);
    ASSERT_TRUE(notes.IsVisible()) << frame;
  }
  EXPECT_EQ(Frame(notes), 1);
  EXPECT_FALSE(notes.IsVisible());
  EXPECT_TRUE(notes.Text().empty());
  ASSERT_TRUE(CBackBuffer::GetDirtyRect(0, x, y, w, h));
  EXPECT_EQ((SRect{x, y, w, h}), r);
  EXPECT_EQ(Frame(notes), 0);
  // Gone: a forced draw (a test screenshot) changes nothing.
  notes.DrawOver(true);
  EXPECT_EQ(Picture(), clean);
}

TEST_F(OnScreenNotesTest, ANewNoteReplacesTheOldOneAndAFullRedrawAlwaysDrawsIt) {
  notes.Show("A much longer first note that takes more room");
  const SRect first = notes.Area();
  Frame(notes);
  notes.Show("Short");
  const SRect second = notes.Area();
  ASSERT_LT(second.w, first.w);
  // The old area is shown again, together with the new note.
  CBackBuffer::BeginFrameDirty();
  notes.Advance(50);
  notes.DrawOver();
  bool coversOld = false;
  for (int i = 0; i < CBackBuffer::DirtyCount(); ++i) {
    int x, y, w, h;
    CBackBuffer::GetDirtyRect(i, x, y, w, h);
    coversOld |= x <= first.x && y <= first.y && x + w >= first.x + first.w && y + h >= first.y + first.h;
  }
  EXPECT_TRUE(coversOld);
  notes.Restore();
  EXPECT_EQ(notes.Text(), "Short");

  const std::vector<std::uint32_t> clean = Picture();
  CBackBuffer::RequestFullRedraw();
  CBackBuffer::BeginFrameDirty();
  notes.Advance(50);
  notes.DrawOver();
  EXPECT_NE(Picture(), clean);
  notes.Restore();
  EXPECT_EQ(Picture(), clean);
}

}  // namespace
