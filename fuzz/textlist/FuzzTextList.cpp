// The text-list reader on arbitrary bytes: tokenising, growing, key and cell lookups.
#include <cstdint>
#include <string>

#include "config/CSceneVoiceTable.h"
#include "config/CTextList.h"
#include "platform/CProblemList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int capacity = size > 0 ? 1 + data[0] % 40 : 16;
  CTextList list(capacity);
  CProblemList problems;
  list.ReadFromMemory(reinterpret_cast<const char*>(data), size, problems);
  int value = 0;
  std::string text;
  list.GetInt(value, "fillColorR");
  list.GetString(text, "filenameBG");
  // Both searches walk the whole list for every cell asked: asking for every cell made each input
  // cost the square of its length. At most 40 cells are asked, spread over the list with both
  // ends and the cells just outside it included; the searches' paths are the same for any cell.
  const int step = list.Count() / 36 + 1;
  for (int i = -1; i <= list.Count(); i = i + step > list.Count() && i < list.Count() ? list.Count() : i + step) {
    const char* cell = list.GetCell(i);
    if (cell) {
      list.FindCell(cell, i, (i & 1) != 0);
      list.FindKey(cell, true);
    }
  }
  CSceneVoiceTable voices;
  voices.Build(&list);
  for (int g = -1; g <= voices.GroupCount(); ++g)
    for (int e = -1; e <= voices.GroupSize(g); ++e) {
      voices.Text(g, e);
      voices.Name(g, e);
      for (int k = -1; k < voices.EntryLength(g, e); ++k) voices.Item(g, e, k);
    }
  return 0;
}
