// The galleries on their own: completion in whole percent as the player sees it, and browsing
// through the pictures seen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/CDataLists.h"
#include "engine/CGalleries.h"
#include "platform/CProblemList.h"
#include "save/CSettings.h"
#include "script/CSceneTable.h"
#include "tests/support/GameFixture.h"

namespace {

class GalleriesTest : public GameFixture {
 protected:
  // The galleries over the data tree's CG lists and the system file.
  CGalleries& Make() {
    CProblemList problems;
    lists.ReadVariableNames(problems);
    lists.ReadOthers(problems);
    EXPECT_TRUE(problems.IsEmpty());
    galleries = std::make_unique<CGalleries>(lists, &scenes, settings);
    return *galleries;
  }
  CDataLists lists;
  CSceneTable scenes;
  CSettings settings{&systemFile};
  std::unique_ptr<CGalleries> galleries;
};

TEST_F(GalleriesTest, CompletionPercentages) {
  data.Write("kvrdir/cglist01.txt", "a b c");
  std::string many;
  for (int i = 0; i < 200; ++i) many += "cg" + std::to_string(i) + " ";
  data.Write("kvrdir/cglist02.txt", many);
  CGalleries& g = Make();
  EXPECT_EQ(g.CgGroupCompletion(0), 0);
  systemFile.SetCgBit(0, 1);
  EXPECT_EQ(g.CgGroupCompletion(0), 33);
  systemFile.SetCgBit(1, 7);
  EXPECT_EQ(g.CgGroupCompletion(1), 1);  // 0.5 % is reported as 1
  for (int i = 0; i < 128; ++i) systemFile.SetCgBit(1, i);
  EXPECT_EQ(g.CgGroupCompletion(1), 64);  // the system file holds 128 pictures per group
  EXPECT_EQ(g.CgGroupCompletion(40), 0) << "a group that does not exist is empty";
  // Over all groups: 129 of the 3 + 200 + 9 * 3 = 230 pictures, 56.08 %.
  EXPECT_EQ(g.CgCompletion(), 56);
  EXPECT_EQ(g.CgName(0, 2, false), std::string("c"));
  EXPECT_EQ(g.CgName(2, 2, true), std::string("cg3"));  // "@" stripped
  EXPECT_EQ(g.CgName(2, 2, false), std::string("@cg3"));
}

TEST_F(GalleriesTest, OverallCompletionShowsAnyProgressAndOnlyEverythingAsAHundred) {
  // 300 pictures: 27 in each of the first ten groups, 30 in the last.
  for (int g = 0; g < 11; ++g) {
    std::string names;
    for (int i = 0; i < (g < 10 ? 27 : 30); ++i) names += "p" + std::to_string(i) + " ";
    data.Write("kvrdir/cglist" + std::string(g < 9 ? "0" : "") + std::to_string(g + 1) + ".txt", names);
  }
  CGalleries& galleries = Make();
  const struct {
    int seen, percent;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {150, 50}, {299, 99}, {300, 100}};
  for (const auto& c : cases) {
    systemFile.MakeDefaults();
    for (int n = 0; n < c.seen; ++n) systemFile.SetCgBit(n < 270 ? n / 27 : 10, n < 270 ? n % 27 : n - 270);
    EXPECT_EQ(galleries.CgCompletion(), c.percent) << c.seen << " of 300";
  }
}

TEST_F(GalleriesTest, SeenPictureBrowsingWrapsAndStaysWhenNoneIsSeen) {
  CGalleries& g = Make();
  g.SetCgGroup(0);
  g.SetCgIndex(1);
  EXPECT_EQ(g.PrevSeenCg(), 1);
  EXPECT_EQ(g.NextSeenCg(), 1);
  systemFile.SetCgBit(0, 2);
  EXPECT_EQ(g.PrevSeenCg(), 2);  // wraps backwards past 0
  systemFile.SetCgBit(0, 0);
  EXPECT_EQ(g.NextSeenCg(), 0);
  EXPECT_EQ(g.CgIndex(), 0);
}

TEST_F(GalleriesTest, WithoutASceneFileTheBuiltInSceneIsOnlySeenWhenItsPartIs) {
  CGalleries& g = Make();  // the scene table was never loaded: the built-in one-scene table
  EXPECT_EQ(g.SceneCount(0), 1);
  EXPECT_FALSE(g.IsSceneSeen(0, 0));
  EXPECT_EQ(g.SceneGroupCompletion(0), 0);
  systemFile.SetFilmBit(2, 0);  // script 2, part 0
  EXPECT_TRUE(g.IsSceneSeen(0, 0));
  EXPECT_EQ(g.SceneGroupCompletion(0), 100);
}

}  // namespace
