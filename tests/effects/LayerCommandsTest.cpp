// The script's layer commands as they reach the game.
#include <vector>

#include "effects/CEffectManager.h"
#include "graphics/CPicture.h"
#include "script/ScriptCodes.h"
#include "tests/support/GameFixture.h"
#include "tools/dwq/CDwqWriter.h"

namespace {
// Fixture helpers: WriteBg stores an encoded picture in the test data, and Command passes a word
// list to the runner's system command.
class LayerCommandsTest : public GameFixture {
 protected:
  // Encodes a 64 x 32 picture of one colour with no second plane; a failed encode stops this
  // helper before anything is written.
  void WriteBg(const std::string& path) {
    std::vector<std::uint32_t> px(64 * 32, 0x00336699u);
    CDwqWriter::Bytes out;
    ASSERT_TRUE(CDwqWriter::Write('0', px.data(), nullptr, 64, 32, out));
    data.Write(path, std::string(out.begin(), out.end()));
  }
  // The word count is the vector's size and the words its data, so an empty list sends a count of
  // 0.
  int Command(std::uint32_t code, std::vector<std::int32_t> words, const char* text = nullptr) {
    return game->Runner().SystemCommand(static_cast<int>(code), static_cast<int>(words.size()), words.data(), text);
  }
};
}  // namespace

TEST_F(LayerCommandsTest, PictureNamesChooseTheirFolderFromTheirPrefix) {
  WriteBg("dwq/bg/BG_hill.dwq");
  MakeGame();
  CEffectManager* fx = (&game->Stage().Effects());
  // The count argument carries the slot (4) with no words; the "BG_" prefix picks the "bg" folder.
  game->Runner().SystemCommand(static_cast<int>(script::kSysLoadPicture), 4, nullptr, "BG_hill");
  EXPECT_STREQ(fx->GetPicture(4)->Name(), "bg\\BG_hill");
  EXPECT_TRUE(fx->GetPicture(4)->IsLoaded());
  EXPECT_EQ((*fx->Layer(4))[EffectLayer::kActive], 1);
  // The destination width comes from the attached picture's 64-pixel width.
  EXPECT_EQ((*fx->Layer(4))[EffectLayer::kDest + 2], 64);
  EXPECT_TRUE(platform.Boxes().empty());

  // A missing picture: the box with the path, the layer attached anyway.
  game->Runner().SystemCommand(static_cast<int>(script::kSysLoadPicture), 5, nullptr, "ch_nobody");
  ASSERT_EQ(platform.Boxes().size(), 1u);
  EXPECT_EQ(platform.Boxes()[0].caption, "SystemCommand LOADDWQ ERROR");
  EXPECT_EQ(platform.Boxes()[0].text, "ch\\ch_nobody");
  EXPECT_EQ((*fx->Layer(5))[EffectLayer::kActive], 1);
  EXPECT_EQ((*fx->Layer(5))[EffectLayer::kSlot], 5);

  // Slots outside the table and names too short for a folder change nothing else.
  game->Runner().SystemCommand(static_cast<int>(script::kSysLoadPicture), 16, nullptr, "bg_hill");
  game->Runner().SystemCommand(static_cast<int>(script::kSysLoadPicture), 6, nullptr, "b");
  EXPECT_EQ(platform.Boxes().size(), 2u);
}

TEST_F(LayerCommandsTest, EffectRectAndResetCommands) {
  MakeGame();
  CEffectManager* fx = (&game->Stage().Effects());
  Command(script::kSysLayerEffect, {2, 54, 10, 20, 30});
  EXPECT_EQ((*fx->Layer(2))[EffectLayer::kKind], 54);
  EXPECT_EQ(fx->Layer(2)->P(2), 30);
  // Kind -1 switches layer 2 off instead of starting an effect.
  Command(script::kSysLayerEffect, {2, -1});
  EXPECT_EQ((*fx->Layer(2))[EffectLayer::kActive], 0);
  // After the layer number, words 1-4 fill kDest and kMoveStart (here kMoveStart + 3 gets 4) and
  // words 5-8 kMoveEnd.
  Command(script::kSysLayerRect, {3, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ((*fx->Layer(3))[EffectLayer::kDest], 1);
  EXPECT_EQ((*fx->Layer(3))[EffectLayer::kMoveStart + 3], 4);
  EXPECT_EQ((*fx->Layer(3))[EffectLayer::kMoveEnd], 5);
  Command(script::kSysLayerRect, {3, 9, 9});  // too few operands: ignored
  EXPECT_EQ((*fx->Layer(3))[EffectLayer::kDest], 1);
  Command(script::kSysLayerEffect, {7, 17});
  Command(script::kSysLayerReset, {7});
  EXPECT_EQ((*fx->Layer(7))[EffectLayer::kActive], 0);
  // Layer 99 is outside the table, so this command changes no layer.
  Command(script::kSysLayerEffect, {99, 17});  // no such layer
  Command(script::kSysLayerEffect, {4, 17});
  // The reset command clears every layer, including layer 4 just started.
  Command(script::kSysResetLayers, {});
  EXPECT_EQ((*fx->Layer(4))[EffectLayer::kActive], 0);
}
