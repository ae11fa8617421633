// The text printer on arbitrary bytes: the layout of control codes, names, annotations and
// dashes over the whole text, then drawing a range of it at a position and size the input
// chooses. Drawing takes at most the first 128 bytes: a game's message line holds 126, and the
// glyph work grows with every cell while adding no new paths. Drawing by rows differs only in
// which rows of each line it shows, so it draws a shorter part (which may still hold several lines).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/Geometry.h"
#include "screens/CTextLayout.h"
#include "screens/CTextPrinter.h"

namespace {
constexpr std::size_t kDrawnBytes = 128, kRowsBytes = 48;

struct SWorld {
  CNullPlatform platform;
  std::unique_ptr<CFont> font;
  std::unique_ptr<CTextPrinter> printer;
  SWorld() {
    InstallPlatform(&platform);
    // No data tree: the font works on its blank canvas and without its glyph sheet.
    CDataPaths::SetDataRoot("/nonexistent");
    CBackBuffer::Create(kScreenWidth, kScreenHeight);
    font = std::make_unique<CFont>(CFont::SSettings{});
    printer = std::make_unique<CTextPrinter>(font.get());
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SWorld world;
  world.platform.ClearRecords();
  // Four bytes of parameters, then the text.
  std::uint8_t p[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < size; ++i) p[i] = data[i];
  const std::size_t skip = size < 4 ? size : 4;
  const std::string text(reinterpret_cast<const char*>(data) + skip, size - skip);

  const std::string names[2] = {text.substr(0, 15), text.size() > 15 ? text.substr(15, 15) : std::string()};
  CTextLayout::SNames source;
  source.surname = names[0].c_str();
  source.givenName = names[1].c_str();
  CTextLayout::Layout(text.c_str(), p[0] - 1, p[1] - 1, p[2] - 1, source, [](const STextLine& line) {
    if (line.count < 0 || line.count > STextLine::kMaxCells) std::abort();
  });

  const int sizeChoice = 8 + p[0] % 20;
  const int spacing = static_cast<int>(p[1] % 8) - 2;
  const int start = p[2] % 60 - 5, count = p[3] % 70;
  const int x = (p[3] * 7) % 900 - 50, y = (p[2] * 5) % 700 - 50;
  const int lineStep = p[1] & 0x80 ? -1 : p[1] % 40;
  const int shadow = p[0] & 1 ? -1 : 0x404040;
  const std::string drawn = text.substr(0, kDrawnBytes);
  world.printer->PrintRange(start, count, x, y, drawn.c_str(), sizeChoice, p[0], p[1], -1, spacing, lineStep, shadow);
  const std::string rows = text.substr(0, kRowsBytes);
  world.printer->PrintRows(p[2] % 30, p[3] % 30, x, y, rows.c_str(), sizeChoice, -1, -1, -1, spacing, lineStep, -1);
  return 0;
}
