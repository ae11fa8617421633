// Reads arbitrary bytes as kvrdir\scene.dat and asks every question the gallery asks.
#include <cstdint>

#include "platform/CPlatform.h"
#include "script/CSceneTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CSceneTable table;  // built once: the built-in table, nothing read
  table.LoadFromBytes(data, size);
  // Summed as long long: the table's values may be anything the bytes say.
  long long sink = table.DroppedGroups();
  for (int g = -1; g <= table.GroupCount(); ++g) {
    sink += static_cast<long long>(table.SceneCount(g)) + table.MarkedCount(g);
    for (int s = -1; s <= table.SceneCount(g); ++s) {
      sink += static_cast<long long>(table.ScriptOf(g, s)) + table.IsMarked(g, s);
      const int n = table.SegmentCount(g, s);
      for (int k = -1; k <= n && k < 4096; ++k) sink += static_cast<long long>(table.SegmentLabel(g, s, k)) + table.SegmentFlag(g, s, k);
    }
  }
  return sink == 42 ? 0 : 0;
}
