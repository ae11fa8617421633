// The pixel converter's 16-, 24- and 32-bit forms and the order of a frame's presentation.
#include "GraphicsFixture.h"
#include "graphics/CPixelConverter.h"
#include "graphics/CScreen.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"

namespace {
class CRecordingPlatform : public CNullPlatform {
 public:
  bool PresentRects(const SPresentRect* rects, int count, bool waitRetrace) override {
    for (int i = 0; i < count; ++i) shown.push_back(rects[i]);
    return CNullPlatform::PresentRects(rects, count, waitRetrace);
  }
  bool IsSurfaceLost() override { return lost; }
  bool RestoreSurface() override {
    lost = false;
    return true;
  }
  int SurfaceDepth() override { return depth; }
  void FinishPresent() override { finishedAfter.push_back(static_cast<int>(shown.size())); }
  std::vector<SPresentRect> shown;
  std::vector<int> finishedAfter;  // rectangles shown when each frame's presentation was finished
  bool lost = false;
  int depth = 32;
};

struct SConverted {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(16 * 4, 0xEE);
};

// Converts one row of 16 source pixels at (x, w) and returns the destination bytes.
std::vector<std::uint8_t> ConvertRow(const std::vector<std::uint32_t>& src, int depth, bool use565, bool std24, bool std32,
                                     int x, int w) {
  CPixelConverter c;
  c.SetFormat(use565, std24, std32);
  c.SetSource(src.data(), 16 * 4, 16, 1);
  SConverted out;
  c.SetDestination(out.bytes.data(), 16 * 4);
  c.Convert(depth, x, 0, w, 1);
  return out.bytes;
}

std::uint16_t U16At(const std::vector<std::uint8_t>& b, int i) { return static_cast<std::uint16_t>(b[2 * i] | b[2 * i + 1] << 8); }
std::uint32_t U32At(const std::vector<std::uint8_t>& b, int i) {
  return b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | static_cast<std::uint32_t>(b[4 * i + 3]) << 24;
}
}  // namespace

TEST(PixelConverterTest, SixteenBitForms) {
  std::vector<std::uint32_t> src(16, 0x00FFFFFF);
  src[1] = 0x808080, src[2] = 0xFF0000, src[3] = 0x07FC03;
  const auto b565 = ConvertRow(src, 16, true, true, true, 0, 4);
  EXPECT_EQ(U16At(b565, 0), 0xFFFF);
  EXPECT_EQ(U16At(b565, 1), 0x8410);
  EXPECT_EQ(U16At(b565, 2), 0xF800);
  EXPECT_EQ(U16At(b565, 3), 0x07E0);  // truncation: 7 >> 3 = 0, 0xFC >> 2 = 63, 3 >> 3 = 0
  const auto b555 = ConvertRow(src, 16, false, true, true, 0, 4);
  EXPECT_EQ(U16At(b555, 2), 0x7C00);
  EXPECT_EQ(U16At(b555, 0), 0x7FFF);
  // The run is widened to whole groups of 8 pixels, and no further.
  const auto wide = ConvertRow(src, 16, true, true, true, 3, 2);
  EXPECT_EQ(U16At(wide, 0), 0xFFFF);
  EXPECT_EQ(U16At(wide, 7), 0xFFFF);
  EXPECT_EQ(U16At(wide, 8), 0xEEEE);
  const auto across = ConvertRow(src, 16, true, true, true, 6, 3);
  EXPECT_EQ(U16At(across, 15), 0xFFFF);
}

TEST(PixelConverterTest, TwentyFourAndThirtyTwoBitForms) {
  std::vector<std::uint32_t> src(16, 0);
  src[0] = 0xAA112233;
  const auto std24 = ConvertRow(src, 24, true, true, true, 0, 1);
  EXPECT_EQ((std::vector<std::uint8_t>(std24.begin(), std24.begin() + 3)), (std::vector<std::uint8_t>{0x33, 0x22, 0x11}));
  EXPECT_EQ(std24[24], 0xEE);  // 8 pixels of 3 bytes
  const auto rev24 = ConvertRow(src, 24, true, false, true, 0, 1);
  EXPECT_EQ((std::vector<std::uint8_t>(rev24.begin(), rev24.begin() + 3)), (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));

  src[3] = 0x00ABCDEF;
  const auto std32 = ConvertRow(src, 32, true, true, true, 0, 1);
  EXPECT_EQ(U32At(std32, 0), 0xAA112233u);
  EXPECT_EQ(U32At(std32, 1), 0xEEEEEEEEu);
  // Red and blue exchanged, top byte 0, widened to pixel pairs.
  const auto rev32 = ConvertRow(src, 32, true, true, false, 3, 2);
  EXPECT_EQ(U32At(rev32, 1), 0xEEEEEEEEu);
  EXPECT_EQ(U32At(rev32, 2), 0u);
  EXPECT_EQ(U32At(rev32, 3), 0x00EFCDABu);
  EXPECT_EQ(U32At(rev32, 5), 0u);
  EXPECT_EQ(U32At(rev32, 6), 0xEEEEEEEEu);
  EXPECT_EQ(U32At(ConvertRow(src, 32, true, true, false, 0, 1), 0), 0x00332211u);
  // Other depths convert nothing.
  EXPECT_EQ(U32At(ConvertRow(src, 8, true, true, true, 0, 4), 0), 0xEEEEEEEEu);
}

class PresentationTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallPlatform(&platform);
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    GraphicsTest::TearDown();
  }
  CRecordingPlatform platform;
};

TEST_F(PresentationTest, DirtyFramesAndFullFrames) {
  CScreen screen;
  ASSERT_TRUE(screen.Create(nullptr, nullptr, kScreenWidth, kScreenHeight, 32, true));
  CBackBuffer::ClearScreen(1, 2, 3);
  // The first frame is shown whole.
  CBackBuffer::BeginFrameDirty();
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.PresentCount(), 1);
  EXPECT_EQ(platform.RetraceWaits(), 1);
  EXPECT_EQ(platform.Surface()[599 * 800 + 799], 0x010203u);
  EXPECT_EQ(platform.finishedAfter, std::vector<int>{1});

  // A frame with three dirty rectangles converts only those, shows three and waits once.
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::ClearScreen(9, 9, 9);
  CBackBuffer::AddDirtyRect(0, 0, 10, 10);
  CBackBuffer::AddDirtyRect(100, 100, 5, 5);
  CBackBuffer::AddDirtyRect(790, 590, 20, 20);
  platform.shown.clear();
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.PresentCount(), 4);
  EXPECT_EQ(platform.RetraceWaits(), 2);
  ASSERT_EQ(platform.shown.size(), 3u);
  // Finished once, after the last of them.
  EXPECT_EQ(platform.finishedAfter, (std::vector<int>{1, 3}));
  EXPECT_EQ(platform.shown[2].w, 10);
  EXPECT_EQ(platform.Surface()[104 * 800 + 104], 0x090909u);
  EXPECT_EQ(platform.Surface()[105 * 800 + 105], 0x010203u);

  // A lost surface shows nothing until activation restores it.
  platform.lost = true;
  EXPECT_FALSE(screen.Present(0, 0, 800, 600, false));
  EXPECT_FALSE(screen.RestoreSurfaces(false));
  EXPECT_TRUE(screen.RestoreSurfaces(true));
  EXPECT_TRUE(screen.Present(0, 0, 800, 600, false));
}

// A dirty rectangle whose pixels are what the display already shows is left out; a frame of
// only such rectangles presents nothing. Until a whole frame was shown, nothing is left out.
TEST_F(PresentationTest, UnchangedDirtyAreasAreNotShownAgain) {
  CScreen screen;
  ASSERT_TRUE(screen.Create(nullptr, nullptr, kScreenWidth, kScreenHeight, 32, true));
  CBackBuffer::ClearScreen(1, 2, 3);
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::AddDirtyRect(10, 10, 4, 4);
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.PresentCount(), 1) << "nothing is known to be shown yet";

  CBackBuffer::RequestFullRedraw();
  CBackBuffer::BeginFrameDirty();
  screen.PresentBackBuffer(32);
  ASSERT_EQ(platform.PresentCount(), 2);

  // The pointer's area drawn again with the same pixels, and an area drawn off the screen.
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::AddDirtyRect(640, 512, 32, 32);
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.PresentCount(), 2);
  EXPECT_EQ(platform.finishedAfter.size(), 2u) << "no presentation, nothing finished";

  // One pixel changed in the second of two areas: only that one is shown.
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::Pixels()[530 * 800 + 700] = 0x00FF0000u;
  CBackBuffer::AddDirtyRect(640, 512, 32, 32);
  CBackBuffer::AddDirtyRect(690, 520, 20, 20);
  platform.shown.clear();
  screen.PresentBackBuffer(32);
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(platform.shown[0].x, 690);
  EXPECT_EQ(platform.Surface()[530 * 800 + 700], 0xFF0000u);
  // Shown now: the same area again is left out.
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::AddDirtyRect(690, 520, 20, 20);
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.shown.size(), 1u);

  // A lost surface forgets what was shown: the next change of that area is shown whole.
  platform.lost = true;
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::Pixels()[530 * 800 + 700] = 0x0000FF00u;
  CBackBuffer::AddDirtyRect(690, 520, 20, 20);
  screen.PresentBackBuffer(32);
  platform.lost = false;
  CBackBuffer::BeginFrameDirty();
  CBackBuffer::AddDirtyRect(690, 520, 20, 20);
  platform.shown.clear();
  screen.PresentBackBuffer(32);
  EXPECT_EQ(platform.shown.size(), 1u) << "after a failed presentation nothing is taken as shown";
}

TEST_F(PresentationTest, WindowedPresentationIsCutToTheDisplay) {
  CScreen screen;
  ASSERT_TRUE(screen.Create(nullptr, nullptr, kScreenWidth, kScreenHeight, 32, false));
  screen.SetDisplaySize(1024, 768);
  // A window partly off the desktop on the left: the source starts at the first visible column.
  screen.SetWindowPosition(-50, 0);
  ASSERT_TRUE(screen.Present(0, 0, 100, 100, false));
  EXPECT_EQ(platform.shown.back().x, 47);  // -50 + frame 3
  EXPECT_EQ(platform.shown.back().w, 53);
  // Bottom edge: the caption and frame push the client area down.
  screen.SetWindowPosition(0, 768 - 600);
  ASSERT_TRUE(screen.Present(0, 500, 100, 100, false));
  EXPECT_EQ(platform.shown.back().h, 100 - 22);
  EXPECT_FALSE(screen.Present(-200, 0, 100, 100, false));
}

TEST_F(PresentationTest, SixteenBitSurface) {
  platform.depth = 16;
  CScreen screen;
  ASSERT_TRUE(screen.Create(nullptr, nullptr, 800, 600, 16, true));
  EXPECT_TRUE(screen.Use565());
  CBackBuffer::ClearScreen(255, 255, 255);
  CBackBuffer::BeginFrameDirty();
  screen.PresentBackBuffer(32);  // the surface's own depth wins
  EXPECT_EQ(platform.Surface()[0], 0xFFFFFFFFu);
  // 800 pixels of 2 bytes fill half of each 3200-byte row.
  EXPECT_EQ(platform.Surface()[599 * 800 + 399], 0xFFFFFFFFu);
  EXPECT_EQ(platform.Surface()[599 * 800 + 400], 0u);
}
