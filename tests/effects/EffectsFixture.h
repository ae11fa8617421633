#pragma once
// An 800x600 back buffer, a scratch data tree, a null platform and a fresh layer set; helpers
// write DWQ pictures (exact colours: at most 256 per picture) and step frames as a screen would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/CEffectManager.h"
#include "effects/EffectLayer.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "tests/support/TempDir.h"
#include "tools/dwq/CDwqWriter.h"

// A different colour for nearly every pixel, so that a pixel taken from the wrong place shows.
inline std::uint32_t Noise(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h & 0x00FFFFFFu;
}

class EffectsTest : public ::testing::Test {
 protected:
  using PixelFn = std::function<std::uint32_t(int, int)>;
  using AlphaFn = std::function<std::uint8_t(int, int)>;

  void SetUp() override {
    InstallPlatform(&platform);
    ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
    CDataPaths::SetDataRoot(dir.path());
    CRandom::Seed(1);
    fx = std::make_unique<CEffectManager>();
  }
  void TearDown() override {
    fx.reset();
    CBackBuffer::Destroy();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }

  // Writes dwq/<name>.dwq; with alpha the file carries a mask.
  void WritePicture(const std::string& name, int w, int h, const PixelFn& px, const AlphaFn& alpha = nullptr) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> a(pixels.size(), 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        pixels[static_cast<std::size_t>(y) * w + x] = px(x, y);
        if (alpha) a[static_cast<std::size_t>(y) * w + x] = alpha(x, y);
      }
    CDwqWriter::Bytes out;
    ASSERT_TRUE(CDwqWriter::Write(alpha ? '3' : '0', pixels.data(), alpha ? a.data() : nullptr, w, h, out));
    dir.Write("dwq/" + name + ".dwq", std::string(out.begin(), out.end()));
  }
  // Loads a picture into a slot and attaches it to the layer of the same number.
  void Show(int slot, const std::string& name) {
    ASSERT_TRUE(fx->GetPicture(slot)->Load(name.c_str())) << name;
    fx->AttachPicture(slot, slot);
  }
  // As Show, for pictures of any colours: the file gives the size and the mask, the pixels are
  // then painted in memory (the file format keeps at most 256 colours exact).
  void ShowExact(int slot, int w, int h, const PixelFn& px, const AlphaFn& alpha = nullptr) {
    const std::string name = "exact" + std::to_string(++exactPictures);
    WritePicture(name, w, h, [](int, int) { return 0u; }, alpha);
    Show(slot, name);
    std::uint32_t* p = fx->GetPicture(slot)->Pixels();
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[static_cast<std::size_t>(y) * w + x] = px(x, y);
  }
  bool Start(int layer, int kind, std::vector<std::int32_t> params) {
    return fx->StartEffect(layer, kind, static_cast<int>(params.size()), params.data());
  }
  EffectLayer& L(int i) { return *fx->Layer(i); }
  static std::uint32_t& Px(int x, int y) {
    return CBackBuffer::Pixels()[static_cast<std::size_t>(y) * kScreenWidth + x];
  }
  static void FillScreen(const PixelFn& f) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) Px(x, y) = f(x, y);
  }
  // One frame as the story screens run it: tick, update, both draw passes, advance.
  void Frame() {
    CBackBuffer::BeginFrameDirty();
    CBackBuffer::RequestFullRedraw();
    fx->TickEffects();
    fx->UpdateEffects();
    fx->DrawEffects(0);
    fx->DrawEffects(1);
    fx->AdvanceEffects(1);
  }
  // Draws the current count without advancing it.
  void Draw() {
    CBackBuffer::RequestFullRedraw();
    fx->UpdateEffects();
    fx->DrawEffects(0);
    fx->DrawEffects(1);
  }
  // Every pixel of the screen equals f.
  static ::testing::AssertionResult ScreenIs(const PixelFn& f) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Px(x, y) != f(x, y))
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << Px(x, y) << ", expected "
                                               << f(x, y);
    return ::testing::AssertionSuccess();
  }
  static ::testing::AssertionResult ScreenIs(const std::vector<std::uint32_t>& want) {
    return ScreenIs([&](int x, int y) { return want[static_cast<std::size_t>(y) * kScreenWidth + x]; });
  }
  static std::uint32_t Checker(int x, int y) { return ((x / 8 + y / 8) & 1) ? 0x00C08040u : 0x00204060u; }

  CNullPlatform platform;
  TempDir dir;
  std::unique_ptr<CEffectManager> fx;
  int exactPictures = 0;
};
