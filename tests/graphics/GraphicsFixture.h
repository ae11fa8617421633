#pragma once
// Shared set-up for the graphics tests: an 800x600 back buffer, a scratch data root with a "dwq"
// folder, and helpers that write DWQ files with the writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/Geometry.h"
#include "tools/dwq/CDwqWriter.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBackBuffer::Create(kScreenWidth, kScreenHeight));
    CDataPaths::SetDataRoot(dir.path());
  }
  void TearDown() override { CBackBuffer::Destroy(); }

  // Writes dwq/<name>.dwq.
  void WriteDwq(const std::string& name, const Bytes& bytes) {
    dir.Write("dwq/" + name + ".dwq", std::string(bytes.begin(), bytes.end()));
  }
  // Reads a file image through a memory stream.
  static int LoadBytes(CPicture& p, const Bytes& bytes, bool keepPalette = false) {
    CFileHandle f(fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (!f) return -1;
    return p.LoadFromFile(f.get(), keepPalette) ? 1 : 0;
  }
  static Bytes Picture(char kind, const std::vector<std::uint32_t>& px, const std::vector<std::uint8_t>* alpha, int w, int h,
                       int quality = 95) {
    Bytes out;
    EXPECT_TRUE(CDwqWriter::Write(kind, px.data(), alpha ? alpha->data() : nullptr, w, h, out, quality));
    return out;
  }
  // A paletted file built by hand: kind '0' plain rows or '3' coded rows (with an opaque mask).
  static Bytes Paletted(char kind, const std::vector<std::uint8_t>& indices, int w, int biHeight,
                        const std::vector<std::uint32_t>& palette, std::uint32_t clrUsed, const Bytes* rawRows = nullptr) {
    const int h = biHeight < 0 ? -biHeight : biHeight;
    Bytes rows = rawRows ? *rawRows
                         : (kind == '3' ? CDwqWriter::CodedRows(indices.data(), w, h) : CDwqWriter::PlainRows(indices.data(), w, h));
    Bytes part = CDwqWriter::BitmapHeaders(w, biHeight, clrUsed) + CDwqWriter::PaletteBytes(palette) + rows;
    Bytes file = CDwqWriter::Header(kind, static_cast<std::uint32_t>(part.size()), w, h) + part;
    return kind == '3' ? file + CDwqWriter::MaskPart(nullptr, w, h) : file;
  }

  static std::uint32_t Bb(int x, int y) { return CBackBuffer::Pixels()[y * kScreenWidth + x]; }
  static void SetBb(int x, int y, std::uint32_t v) { CBackBuffer::Pixels()[y * kScreenWidth + x] = v; }

  // A blank picture filled with one colour (or a pattern function).
  template <class F>
  static void FillPicture(CPicture& p, F f) {
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) p.Pixels()[y * p.Width() + x] = f(x, y);
  }

  TempDir dir;
};
