// Save slots: the file's exact layout, the round trip of the game's state, and damaged or hostile
// files refused before anything of the running game changes.
#include "save/CSaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "audio/CMusicPlayer.h"
#include "tests/audio/AudioTestSupport.h"

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/Endian.h"
#include "script/CScriptVM.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScriptProject.h"

namespace {

// Reads the signed little-endian 32-bit value at byte offset at of a save file held in a string.
// SetLe writes one the same way, and the damage cases use it to patch a copy of a good file.
std::int32_t Le(const std::string& b, size_t at) { return ReadLE32s(reinterpret_cast<const std::uint8_t*>(b.data()) + at); }
void SetLe(std::string& b, size_t at, std::int32_t v) { WriteLE32s(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }

// Chunk offsets in the file.
constexpr size_t kInfoAt = 32, kStateAt = 96, kThumbAt = 2528, kVarAt = 55360, kEffectAt = 59488,
                 kNamesAt = 75904, kMessageAt = 80032;

// Each test builds a two-script project in which day01 sets variable 150 to 7 and shows three
// messages, with CD music switched off in the system file.
class SaveDataTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);
    ASSERT_TRUE(CompileProject(data, {{"orvalle.orp", std::string("script sys\nscript day01\n") +
                                                          kBaseProjectDeclarations + "var 150 a\nvar 250 s\n"},
                                      {"sys.ors", "load day01\nyield\n"},
                                      {"day01.ors", "a = 7\n: \"one\"\n: \"two\"\n: \"three\"\nyield\n"}}));
  }
  // Boots a new game and stops on the second message. Fifty frames reach the first; SetRunning(1)
  // then lets the next fifty advance, and the state records this as message number 1.
  CEngine& Started() {
    CEngine& g = MakeGame();
    g.Story().StartNewGameAtBoot();
    g.StepFrame(50);  // the first message
    g.Runner().SetRunning(1);
    g.StepFrame(50);  // the second
    return g;
  }
};

TEST_F(SaveDataTest, AFreshSaveHasTheFixedLayout) {
  CEngine& g = Started();
  CSaveData slot;
  ASSERT_EQ(slot.SaveSlot(3, g.SavedGame()), 0);
  const std::string b = save.Read("data3.sav");
  ASSERT_EQ(b.size(), 84160u);
  // The chunks follow one another with no gap, each offset being the previous one plus its size:
  // 32 + 64 = 96, 96 + 2432 = 2528, and so on up to 80032 + 4128 = 84160, the whole file. Each
  // header holds the size at +0, the kind at +4 and a terminated name at +16.
  const struct {
    size_t at;
    int size, kind;
    const char* name;
  } chunks[] = {{0, 32, 0, "KELVORSAVEDATA"}, {kInfoAt, 64, 1, "INFO"},   {kStateAt, 2432, 2, "GAMESTATUS"},
                {kThumbAt, 52832, 3, "MINICG"},    {kVarAt, 4128, 4, "GAMEVAR"}, {kEffectAt, 16416, 5, "EFFECT"},
                {kNamesAt, 4128, 6, "EFFECTFILENAME"}, {kMessageAt, 4128, 7, "MESSAGE"}};
  for (const auto& c : chunks) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Le(b, c.at), c.size);
    EXPECT_EQ(Le(b, c.at + 4), c.kind);
    EXPECT_EQ(std::string(b.data() + c.at + 16), c.name);
  }
  // INFO's value at +32 is 8, the number of chunks in the table above. GAMEVAR's data starts 32
  // bytes into its chunk, so variable 150 sits at +32 + 4 * 150.
  EXPECT_EQ(Le(b, kInfoAt + 32), 8);
  EXPECT_EQ(Le(b, kInfoAt + 36), 0);
  EXPECT_EQ(Le(b, kStateAt + 68), 1);
  EXPECT_EQ(Le(b, kStateAt + 32), 2001);  // the null platform's clock
  EXPECT_EQ(Le(b, kStateAt + 96), 1);     // day01 is script 1
  EXPECT_EQ(Le(b, kStateAt + 116), 1);    // the second message
  EXPECT_EQ(Le(b, kStateAt + 112), 30);
  EXPECT_EQ(Le(b, kVarAt + 32 + 4 * 150), 7);
  // The names field of GAMESTATUS holds the default surname, converted with SjisFromUtf8.
  EXPECT_EQ(std::string(b.data() + kStateAt + 288), SjisFromUtf8("御影"));
  EXPECT_TRUE(slot.HasData());
  EXPECT_EQ(slot.IsOld(), 0);
}

TEST_F(SaveDataTest, LoadingRestoresTheGameButNotTheSystemVariables) {
  CEngine& g = Started();
  g.Variables().Set(250, 11);
  CSaveData slot;
  ASSERT_EQ(slot.SaveSlot(1, g.SavedGame()), 0);
  const int position = g.Runner().ScenarioInterpreter().GetPosition();
  g.Variables().Set(150, 99);
  g.Variables().Set(250, 22);
  g.Variables().Set(999, 5);
  g.Runner().ScenarioInterpreter().SetPosition(0);
  g.Story().SetResumeMode(9);
  // LoadSlot answers with the mode the game resumes in. The scrambled position, resume mode and
  // variables are replaced by the saved ones, except for 250. Variable 999, unset at save time,
  // goes back to 0, so the variable block is overwritten, not merged.
  ASSERT_EQ(slot.LoadSlot(1, g.SavedGame()), 10);
  EXPECT_EQ(g.Variables().Get(150), 7);
  EXPECT_EQ(g.Variables().Get(999), 0);
  EXPECT_EQ(g.Variables().Get(250), 22);  // belongs to the system file
  EXPECT_EQ(g.Runner().ScenarioInterpreter().GetPosition(), position);
  EXPECT_EQ(g.Modes().Current(), kModePrintMessage);
  EXPECT_EQ(g.Story().State().messageNumber, 1);
  // The story goes on from where it was saved.
  g.Runner().SetRunning(1);
  g.StepFrame(50);
  EXPECT_EQ(g.Story().State().messageNumber, 2);
}

// The piece playing when the game was saved plays again after the load (from its start), unless
// the music is silenced, when only the number comes back; a save without music stops it.
TEST_F(SaveDataTest, TheSavedMusicComesBackWithTheSlot) {
  systemFile.SetInt(CSystemFile::kCdMusic, 0);
  data.Write("kvrdir/bgmlist.txt", "p0 a p1 b p2 c p3 d p4 e p5 f p6 g p7 h");
  for (int i = 0; i < 8; ++i) data.Write("bgm/p" + std::to_string(i) + ".mid", audiotest::Melody(8));
  const struct {
    int savedPiece, savedRepeat, level;
    bool plays;
  } cases[] = {{3, 0, 80, true}, {4, 1, 80, true}, {3, 0, 0, false}, {-1, 0, 80, false}};
  // Each case gets a fresh game, which game.reset() releases at the end. After the save, piece 7
  // plays for ten ticks, so a restart from zero shows in GetPositionMs. The third case loads at
  // level 0 and the last saves with no piece (-1); in those, only MusicNumber comes back.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.savedPiece << " level " << c.level);
    CEngine& g = MakeGame();
    CMusicPlayer& music = *g.Sound().Music();
    g.Sound().SetVolume(EVolume::kMusic, 80);
    g.Story().StartNewGameAtBoot();
    g.StepFrame(50);
    g.Sound().SetMusic(c.savedPiece, c.savedRepeat, true);
    CSaveData slot;
    ASSERT_EQ(slot.SaveSlot(2, g.SavedGame()), 0);
    g.Sound().SetMusic(7, 1, true);
    for (int i = 0; i < 10; ++i) g.Sound().Tick();
    g.Sound().SetVolume(EVolume::kMusic, c.level);
    ASSERT_EQ(slot.LoadSlot(2, g.SavedGame()), kModePrintMessage);
    EXPECT_EQ(g.Sound().MusicNumber(), c.savedPiece);
    if (c.plays) {
      EXPECT_TRUE(music.IsMusicPlaying());
      EXPECT_EQ(std::string(music.CurrentName()), "p" + std::to_string(c.savedPiece));
      EXPECT_EQ(music.GetPositionMs(), 0) << "from its start";
      EXPECT_EQ(g.Sound().MusicRepeat(), c.savedRepeat);
    } else {
      EXPECT_FALSE(music.IsMusicPlaying()) << "silenced, or stopped by a save without music";
    }
    game.reset();
  }
}

TEST_F(SaveDataTest, DamagedAndHostileSlotsAreRefusedWithoutChange) {
  CEngine& g = Started();
  CSaveData slot;
  ASSERT_EQ(slot.SaveSlot(5, g.SavedGame()), 0);
  const std::string good = save.Read("data5.sav");
  // Each case is the good file with one field damaged: a 300 depth, script 57 when there are two
  // scripts, a name filled to its 32 bytes with no terminator, or a 256-byte picture name with no
  // terminator. Before each load, the variable, position and mode are set to known values, so the
  // checks can see that a refused load touched none of them.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, 60000)},
      {"empty", ""},
      {"chunk size", [&] { auto b = good; SetLe(b, kVarAt, 999999); return b; }()},
      {"script number", [&] { auto b = good; SetLe(b, kStateAt + 96, 57); return b; }()},
      {"negative script number", [&] { auto b = good; SetLe(b, kStateAt + 96, -3); return b; }()},
      {"position", [&] { auto b = good; SetLe(b, kStateAt + 76, 1 << 20); return b; }()},
      {"depth", [&] { auto b = good; SetLe(b, kStateAt + 1408, 300); return b; }()},
      {"return position", [&] { auto b = good; SetLe(b, kStateAt + 384, 1); SetLe(b, kStateAt + 388, -4); return b; }()},
      {"resume mode", [&] { auto b = good; SetLe(b, kStateAt + 64, 77); return b; }()},
      {"line count", [&] { auto b = good; SetLe(b, kStateAt + 120, 1000); return b; }()},
      {"names", [&] { auto b = good; std::memset(b.data() + kStateAt + 288, 'x', 32); return b; }()},
      {"picture path", [&] { auto b = good; std::strcpy(b.data() + kNamesAt + 32 + 256 * 2, "..\\..\\etc\\passwd"); return b; }()},
      {"unterminated picture", [&] { auto b = good; std::memset(b.data() + kNamesAt + 32, 'p', 256); return b; }()},
  };
  // Slot 6 is rewritten on every pass, while slot 5 keeps the good file for the header check at
  // the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    save.Write("data6.sav", c.bytes);
    g.Variables().Set(150, 123);
    g.Runner().ScenarioInterpreter().SetPosition(4);
    const int mode = g.Modes().Current();
    EXPECT_EQ(slot.LoadSlot(6, g.SavedGame()), -1);
    EXPECT_FALSE(slot.LastError().empty());
    EXPECT_EQ(g.Variables().Get(150), 123);
    EXPECT_EQ(g.Runner().ScenarioInterpreter().GetPosition(), 4);
    EXPECT_EQ(g.Modes().Current(), mode);
  }
  // The slot list shows a damaged slot as unusable.
  save.Write("data6.sav", good.substr(0, 100));
  // A 100-byte file makes ReadSlotHeader fail with IsDamaged set, while a missing slot fails
  // without it, so the slot list can tell an empty slot from a broken one.
  EXPECT_FALSE(slot.ReadSlotHeader(6));
  EXPECT_TRUE(slot.IsDamaged());
  EXPECT_FALSE(slot.ReadSlotHeader(7));  // missing
  EXPECT_FALSE(slot.IsDamaged());
  EXPECT_TRUE(slot.ReadSlotHeader(5));
}

TEST_F(SaveDataTest, AFailedSaveKeepsThePreviousFile) {
  CEngine& g = Started();
  CSaveData slot;
  ASSERT_EQ(slot.SaveSlot(2, g.SavedGame()), 0);
  const std::string before = save.Read("data2.sav");
  // A directory at the temporary file's name makes the save answer -1, and data2.sav keeps its
  // bytes: the save goes through data2.sav.tmp, and a failure there leaves the slot as it was.
  std::filesystem::create_directories(save / "data2.sav.tmp");  // the temporary file cannot be made
  g.Variables().Set(150, 44);
  EXPECT_EQ(slot.SaveSlot(2, g.SavedGame()), -1);
  EXPECT_EQ(save.Read("data2.sav"), before);
}

TEST_F(SaveDataTest, ThumbnailAveragesSixBySixBlocks) {
  CEngine& g = Started();
  CBackBuffer::ClearScreen(255, 255, 255);
  CBackBuffer::FillScreenRect(4, 0, 6, 6, 0, 0, 0);  // the first block black
  g.Stage().MakeThumbnail();
  const std::uint8_t* t = g.Stage().Thumbnail();
  EXPECT_EQ(t[0], 0);
  // White gives 254, not 255: 36 pixels sum to 9180, times 1820 makes 16707600, and dividing by
  // 65536 truncates to 254, because 1820 is just under 65536 / 36.
  EXPECT_EQ(t[4], 254);  // 36 * 255 * 1820 / 65536
  EXPECT_EQ(t[5], 254);
  EXPECT_EQ(t[7], 0);
}

}  // namespace
