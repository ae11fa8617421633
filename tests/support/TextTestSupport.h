#pragma once
// Shared set-up of the text tests: a back buffer, a data tree with the font's canvas and a glyph
// sheet whose glyphs are patterns with known coverage, and golden-picture comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CPngFile.h"
#include "tests/support/TempDir.h"
#include "tools/dwq/CDwqWriter.h"

namespace text_test {

// Glyph sheet of the tests, 11 cells of 50x48: 1 all ink; 2 even columns; 3 even columns of even
// rows; 4 all but odd columns of odd rows; 5 even rows; 6 column 1 of even rows; 7 a 10x10
// square at (10, 10); 8..11 nothing.
inline std::vector<std::uint32_t> TestSheet() {
  std::vector<std::uint32_t> px(550 * 48, 0);
  for (int g = 1; g <= 7; ++g)
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 50; ++x) {
        bool ink = false;
        switch (g) {
          case 1: ink = true; break;
          case 2: ink = x % 2 == 0; break;
          case 3: ink = x % 2 == 0 && y % 2 == 0; break;
          case 4: ink = !(x % 2 == 1 && y % 2 == 1); break;
          case 5: ink = y % 2 == 0; break;
          case 6: ink = x == 1 && y % 2 == 0; break;
          case 7: ink = x >= 10 && x < 20 && y >= 10 && y < 20; break;
        }
        if (ink) px[static_cast<std::size_t>(y) * 550 + 50 * (g - 1) + x] = 0xFFFFFF;
      }
  return px;
}

inline void WriteDwq(const TempDir& dir, const std::string& name, const std::vector<std::uint32_t>& px, int w, int h,
                     bool maskFile) {
  CDwqWriter::Bytes bytes;
  ASSERT_TRUE(CDwqWriter::Write('0', px.data(), nullptr, w, h, bytes));
  dir.Write("dwq/" + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  if (maskFile) {
    const std::vector<std::uint8_t> opaque(px.size(), 255);
    const CDwqWriter::Bytes mask = CDwqWriter::WriteMaskFile(opaque.data(), w, h, '3');
    dir.Write("dwq/" + name + "m.dwq", std::string(mask.begin(), mask.end()));
  }
}

// Writes the font's two files into the data tree.
inline void WriteFontFiles(const TempDir& dir) {
  WriteDwq(dir, "sys/w640x32", std::vector<std::uint32_t>(640 * 32, 0x102030), 640, 32, true);
  WriteDwq(dir, "sys/spfont24", TestSheet(), 550, 48, false);
}

// Compares pixels (with an alpha plane) with tests/golden/<name>.png; ORVALLE_UPDATE_GOLDEN=1
// writes the golden picture instead.
inline ::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint32_t* pixels,
                                                const std::uint8_t* alpha, int w, int h, int pitch) {
  const std::string path = std::string(ORVALLE_TEST_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  if (const char* update = std::getenv("ORVALLE_UPDATE_GOLDEN"); update && *update == '1') {
    if (!alpha) {
      CPngFile::WriteRgb(path, pixels, w, h, pitch, nullptr);
    } else {
      std::vector<std::uint32_t> packed(static_cast<std::size_t>(w) * h);
      std::vector<std::uint8_t> a(packed.size());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          packed[static_cast<std::size_t>(y) * w + x] = pixels[static_cast<std::size_t>(y) * pitch + x];
          a[static_cast<std::size_t>(y) * w + x] = alpha[static_cast<std::size_t>(y) * pitch + x];
        }
      CPngFile::WriteRgb(path, packed.data(), w, h, w, a.data());
    }
    return ::testing::AssertionSuccess() << "golden updated";
  }
  std::vector<std::uint32_t> gp;
  std::vector<std::uint8_t> ga;
  int gw = 0, gh = 0;
  std::string error;
  if (!CPngFile::Read(path, gp, ga, gw, gh, &error))
    return ::testing::AssertionFailure() << "no golden picture " << path << ": " << error
                                         << " (run with ORVALLE_UPDATE_GOLDEN=1 to make it)";
  if (gw != w || gh != h) return ::testing::AssertionFailure() << "golden size " << gw << "x" << gh;
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * pitch + x, g = static_cast<std::size_t>(y) * w + x;
      const std::uint8_t a = alpha ? alpha[at] : 255;
      // Pixels under a transparent mask are never shown.
      if (a != ga[g] || (a != 0 && pixels[at] != gp[g])) ++differing;
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ from " << name << ".png";
}

}  // namespace text_test
