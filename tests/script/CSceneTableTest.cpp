/*
 * Tests CSceneTable loading a file of little-endian 32-bit words and answering group, scene and
 * segment queries. Bytes builds such a file and by default writes its total size in bytes into the
 * first word; kTwoGroups is the shared sample. The fixture installs a null platform, so load
 * problems land in a CProblemList instead of message boxes. The tests check queries on a loaded
 * file, the fall-back to the built-in table when the file disappears, and how damaged files are
 * cut to whole groups, with the rest counted as dropped.
 */
#include "script/CSceneTable.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "platform/Endian.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::uint8_t> Bytes(std::vector<std::int32_t> words, bool fixSize = true) {
  // For kTwoGroups, 14 words give a size word of 56. With fixSize false, word 0 is left as passed.
  if (fixSize) words[0] = static_cast<std::int32_t>(words.size() * 4);
  std::vector<std::uint8_t> b;
  // Each word is appended in little-endian byte order, matching what the table reads.
  for (std::int32_t w : words) AppendLE32(b, static_cast<std::uint32_t>(w));
  return b;
}

// Two groups: { script 3: segments 3, -5;  script 4 (marked): segment 1 }, { script 1: segment -1 }
const std::vector<std::int32_t> kTwoGroups = {0, 2, 2, 3, 2, 3, -5, -4, 1, 1, 1, 1, 1, -1};

class SceneTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  CSceneTable Load(const std::vector<std::uint8_t>& bytes) {
    // The table starts as the built-in one; LoadFromBytes then replaces it from memory without
    // touching the data root.
    CSceneTable t;  // the built-in table, nothing read
    t.LoadFromBytes(bytes.data(), bytes.size());
    return t;
  }

  // The platform only watches: the table never shows a box itself.
  CNullPlatform platform;
  CProblemList problems;
  TempDir data;
};

TEST_F(SceneTableTest, QueriesFromTheFile) {
  std::vector<std::uint8_t> b = Bytes(kTwoGroups);
  data.Write("kvrdir/scene.dat", std::string(b.begin(), b.end()));
  CSceneTable t;
  // Load reads kvrdir/scene.dat under the data root set in SetUp and reports trouble into
  // problems.
  t.Load(problems);
  EXPECT_FALSE(t.IsBuiltIn());
  EXPECT_TRUE(problems.IsEmpty());
  EXPECT_EQ(t.GroupCount(), 2);
  EXPECT_EQ(t.SceneCount(0), 2);
  EXPECT_EQ(t.MarkedCount(0), 1);
  EXPECT_EQ(t.SceneCount(1), 1);
  EXPECT_EQ(t.MarkedCount(1), 0);

  EXPECT_EQ(t.ScriptOf(0, 0), 3);
  EXPECT_FALSE(t.IsMarked(0, 0));
  EXPECT_EQ(t.SegmentCount(0, 0), 2);
  // Segments 3 and -5: labels 2 and 4; only the first has a seen flag (2).
  EXPECT_EQ(t.SegmentLabel(0, 0, 0), 2);
  EXPECT_EQ(t.SegmentFlag(0, 0, 0), 2);
  EXPECT_EQ(t.SegmentLabel(0, 0, 1), 4);
  EXPECT_EQ(t.SegmentFlag(0, 0, 1), -1);

  // The script word -4 is read as script 4 with its mark set.
  EXPECT_EQ(t.ScriptOf(0, 1), 4);
  EXPECT_TRUE(t.IsMarked(0, 1));
  EXPECT_EQ(t.ScriptOf(1, 0), 1);
  EXPECT_EQ(t.SegmentLabel(1, 0, 0), 0);
  EXPECT_EQ(t.SegmentFlag(1, 0, 0), -1);

  // Outside the table: nothing, and nothing read.
  for (int g : {2, 11, -1}) {
    EXPECT_EQ(t.SceneCount(g), 0);
    EXPECT_EQ(t.MarkedCount(g), 0);
    EXPECT_EQ(t.ScriptOf(g, 0), 0);
  }
  EXPECT_EQ(t.SegmentCount(0, 5), 0);
  EXPECT_EQ(t.SegmentLabel(0, 0, 2), -1);
  EXPECT_EQ(t.SegmentFlag(0, 0, -1), -1);
}

TEST_F(SceneTableTest, MissingFileGivesTheBuiltInTable) {
  // A table that had been loaded goes back to the built-in one when the file is gone.
  std::vector<std::uint8_t> b = Bytes(kTwoGroups);
  data.Write("kvrdir/scene.dat", std::string(b.begin(), b.end()));
  CSceneTable t;
  t.Load(problems);
  ASSERT_EQ(t.GroupCount(), 2);
  // Removing the file makes the second Load fail, so it must restore the built-in table rather
  // than keep the old groups.
  std::remove((data / "kvrdir/scene.dat").c_str());
  t.Load(problems);
  EXPECT_TRUE(t.IsBuiltIn());
  ASSERT_EQ(problems.Count(), 1u);
  // The message names the file with a backslash separator; it is stored as Shift-JIS, hence the
  // decoding.
  EXPECT_EQ(Utf8FromSjis(problems[0].text), "kvrdir\\scene.datがみつからにゃいよ");
  EXPECT_EQ(problems[0].caption, "ERROR");
  EXPECT_TRUE(platform.Boxes().empty());
  EXPECT_EQ(t.GroupCount(), 1);
  EXPECT_EQ(t.SceneCount(0), 1);
  EXPECT_EQ(t.MarkedCount(0), 0);
  EXPECT_EQ(t.ScriptOf(0, 0), 2);
  EXPECT_EQ(t.SegmentCount(0, 0), 1);
  EXPECT_EQ(t.SegmentLabel(0, 0, 0), 0);
  EXPECT_EQ(t.SegmentFlag(0, 0, 0), 0);
}

TEST_F(SceneTableTest, DamagedFilesAreCutToWholeGroups) {
  struct SCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int groups, dropped;
  };
  std::vector<std::int32_t> small = kTwoGroups;
  std::vector<std::uint8_t> shortFile = Bytes(kTwoGroups);
  shortFile.resize(shortFile.size() - 6);  // the size word still counts the cut bytes
  std::vector<std::uint8_t> sizeTooSmall = Bytes(kTwoGroups);
  sizeTooSmall[0] = 12 * 4;  // the size word covers only the first group
  std::vector<std::int32_t> hugeScenes = kTwoGroups;
  // Index 10 is the second group's scene count, so only that group fails.
  hugeScenes[10] = 0x7FFFFFFF;
  std::vector<std::int32_t> hugeSegments = kTwoGroups;
  // Index 4 is the first script's segment count, so the first group fails and both groups are
  // dropped.
  hugeSegments[4] = 0x40000000;
  std::vector<std::int32_t> negativeScenes = kTwoGroups;
  // Index 2 is the first group's scene count.
  negativeScenes[2] = -3;
  std::vector<std::int32_t> tooManyGroups = kTwoGroups;
  // Index 1 is the group count; after two real groups, the rest of 0x7FFFFFFF counts as dropped.
  tooManyGroups[1] = 0x7FFFFFFF;
  // This copy is used with fixSize false, so its size word stays 0.
  std::vector<std::int32_t> zeroSize = kTwoGroups;

  const SCase cases[] = {
      {"file shorter than its size word", shortFile, 1, 1},
      {"size word shorter than the file", sizeTooSmall, 1, 1},
      {"size word below 4 reads what is there", Bytes(zeroSize, false), 2, 0},
      {"scene count past the data", Bytes(hugeScenes), 1, 1},
      {"segment count past the data", Bytes(hugeSegments), 0, 2},
      {"negative scene count", Bytes(negativeScenes), 0, 2},
      {"more groups announced than held", Bytes(tooManyGroups), 2, 0x7FFFFFFF - 2},
      {"only the size word", {16, 0, 0, 0}, 0, 0},
      {"empty file", {}, 0, 0},
      {"three bytes", {1, 2, 3}, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSceneTable t = Load(c.bytes);
    EXPECT_EQ(t.GroupCount(), c.groups);
    EXPECT_EQ(t.DroppedGroups(), c.dropped);
    // Every segment that survives a cut must still give a label of 0 or more.
    for (int g = 0; g < 3; ++g)
      for (int s = 0; s < t.SceneCount(g); ++s)
        for (int k = 0; k < t.SegmentCount(g, s); ++k) EXPECT_GE(t.SegmentLabel(g, s, k), 0);
  }
}

}  // namespace
