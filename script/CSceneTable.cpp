/*
 * Holds scene.dat as a flat array of 32-bit words and indexes it. Word 0 is the size and word 1
 * the group count; each group is a scene count followed by that many records of a script word, a
 * segment count and the segment words. Index walks this layout once and keeps, per group, its
 * first record, scene count and marked count, plus the word position of every record. All queries
 * go through Record and give 0 or -1 outside the table. A negative script word marks a scene; its
 * script is the magnitude.
 */
#include "script/CSceneTable.h"

#include <cstdio>
#include <cstring>

#include "platform/CMessages.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "platform/Endian.h"

namespace {

constexpr std::int32_t kDefaultSize = 16000;

// Widened to 64 bits so that the magnitude of -2147483648 still fits.
std::int64_t Magnitude(std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }

}  // namespace

CSceneTable::CSceneTable() { UseBuiltIn(); }

void CSceneTable::Load(CProblemList& problems) {
  CFileHandle f(DataOpen("kvrdir\\scene.dat", "rb"));
  if (!f) {
    UseBuiltIn();
    problems.Add(MessageText(EMessage::kSceneTableMissing), "ERROR");
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  f.reset();
  LoadFromBytes(bytes.data(), bytes.size());
}

void CSceneTable::UseBuiltIn() {
  // Size 0, one group, one scene of script 2 with one segment (entry 0, seen flag 0).
  m_words = {0, 1, 1, 2, 1, 1};
  m_builtIn = true;
  Index();
}

void CSceneTable::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  m_builtIn = false;
  std::int32_t declared = size >= 4 ? ReadLE32s(data) : 0;
  // A missing or too-small size word falls back to 16000 bytes, which the file's own length still
  // caps below.
  if (declared < 4) declared = kDefaultSize;
  // The size word says how much to read; the words are taken only as far as the file holds
  // them, so a short file or an inflated size word never leads past the data.
  std::size_t words = static_cast<std::size_t>(declared) / 4;
  // A size of 16000 with a 100-byte file gives 25 words.
  if (words > size / 4) words = size / 4;
  if (words < 1) words = 1;
  m_words.assign(words, 0);
  // Words are little-endian; a trailing partial word is ignored.
  for (std::size_t i = 1; i < words; ++i) m_words[i] = ReadLE32s(data + 4 * i);
  // Word 0 keeps the adjusted size rather than the file's own word.
  m_words[0] = declared;
  Index();
}

void CSceneTable::Index() {
  m_groupFirst.clear();
  m_groupScenes.clear();
  m_groupMarked.clear();
  m_records.clear();
  m_groupCount = 0;
  m_droppedGroups = 0;
  const std::int64_t total = static_cast<std::int64_t>(m_words.size());
  // A one-word table announces no groups.
  const std::int32_t announced = total > 1 ? m_words[1] : 0;

  std::int64_t pos = 2;
  for (std::int32_t g = 0; g < announced; ++g) {
    // A group counts only when all its scene records lie inside the data; the table is cut
    // before the first group that does not.
    if (pos >= total) break;
    const std::int32_t scenes = m_words[pos];
    // A negative scene count ends the table just like a cut-off group.
    if (scenes < 0) break;
    std::int64_t p = pos + 1;
    std::vector<int> records;
    bool complete = true;
    for (std::int32_t s = 0; s < scenes; ++s) {
      if (p + 2 > total) { complete = false; break; }
      const std::int32_t segments = m_words[p + 1];
      // A record at p with 3 segments needs words p .. p + 4 inside the data.
      if (segments < 0 || p + 2 + segments > total) { complete = false; break; }
      records.push_back(static_cast<int>(p));
      p += 2 + segments;
    }
    if (!complete) break;
    m_groupFirst.push_back(static_cast<int>(m_records.size()));
    m_groupScenes.push_back(scenes);
    int marked = 0;
    // Scenes whose script word is negative count as marked.
    for (int r : records) marked += m_words[r] < 0 ? 1 : 0;
    m_groupMarked.push_back(marked);
    m_records.insert(m_records.end(), records.begin(), records.end());
    ++m_groupCount;
    pos = p;
  }
  // Five groups announced and three complete gives 2 dropped.
  m_droppedGroups = announced > m_groupCount ? announced - m_groupCount : 0;
}

int CSceneTable::SceneCount(int group) const {
  return group >= 0 && group < m_groupCount ? m_groupScenes[group] : 0;
}

int CSceneTable::MarkedCount(int group) const {
  return group >= 0 && group < m_groupCount ? m_groupMarked[group] : 0;
}

int CSceneTable::Record(int group, int scene) const {
  if (group < 0 || group >= m_groupCount || scene < 0 || scene >= m_groupScenes[group]) return -1;
  return m_records[m_groupFirst[group] + scene];
}

int CSceneTable::ScriptOf(int group, int scene) const {
  int r = Record(group, scene);
  if (r < 0) return 0;
  std::int64_t v = Magnitude(m_words[r]);
  // Only the magnitude of -2147483648 exceeds int; it is capped at 2147483647.
  return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(v);
}

bool CSceneTable::IsMarked(int group, int scene) const {
  int r = Record(group, scene);
  return r >= 0 && m_words[r] < 0;
}

int CSceneTable::SegmentCount(int group, int scene) const {
  int r = Record(group, scene);
  return r < 0 ? 0 : m_words[r + 1];
}

std::int32_t CSceneTable::SegmentWord(int group, int scene, int segment) const {
  int r = Record(group, scene);
  if (r < 0 || segment < 0 || segment >= m_words[r + 1]) return 0;
  return m_words[r + 2 + segment];
}

int CSceneTable::SegmentLabel(int group, int scene, int segment) const {
  std::int32_t v = SegmentWord(group, scene, segment);
  if (v == 0) return -1;
  // The label is the magnitude less 1, whatever the sign: 5 and -5 both give label 4. A zero word,
  // which is also what any segment outside the table reads as, gives -1.
  return static_cast<int>(Magnitude(v) - 1);
}

int CSceneTable::SegmentFlag(int group, int scene, int segment) const {
  std::int32_t v = SegmentWord(group, scene, segment);
  // Only positive words carry a seen flag, word 5 giving flag 4; zero and negative words have
  // none.
  return v > 0 ? v - 1 : -1;
}
