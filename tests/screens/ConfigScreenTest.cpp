// The configuration screen: values reaching the system file and the mixer at once, the radios
// with their blink and the CD dialog, voice switches silencing a character, and voice switches
// laid out by the settings file, whatever numbers it holds.
#include <gtest/gtest.h>

#include "audio/CMixer.h"
#include "platform/audio/CWavWriter.h"
#include "platform/CProblemList.h"
#include "save/CSystemFile.h"
#include "screens/CConfigMode.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/screens/MenuFixture.h"
#include "tools/vaw/CVoicePackWriter.h"

using namespace audiotest;

namespace {

constexpr int kConfig = kModeConfig, kMessage = kModePrintMessage;

class ConfigTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    AudioOutput().Mixer().Reset();
    data.Write("kvrdir/charaname.txt", "hr a ha b ri c");
    for (const char* s : {"ok", "cancel", "pon", "ok2"})
      data.Write(std::string("vaw/sys/") + s + ".vaw", Vaw('0', Sine(2205, 22050, 1, 880, 9000)));
    for (const char* prefix : {"ha", "ri"}) {
      std::string pack, table, error;
      ASSERT_TRUE(CVoicePackWriter::Build({{std::string(prefix) + "0001", Vaw('1', Sine(44100, 22050, 1, 300, 20000))}},
                                          pack, table, error));
      data.Write(std::string("cdvaw/") + prefix + ".vpk", pack);
      data.Write(std::string("cdvaw/") + prefix + ".vtb", table);
    }
    // The default layout with two voice switches.
    data.Write("init/Config.xtx", "voiceCutButtonNumber 2");
  }
  CEngine& Make() {
    return MakeGame();
  }
  CConfigMode& Config() { return Screen<CConfigMode>(kConfig); }
  void OpenConfig() {
    if (!game) Make();
    Open(kConfig, kMessage);
    Frames(1);
  }
  // Clicks a radio or voice box and waits out its blink.
  void ClickControl(int x, int y) {
    ClickAt(x + 5, y + 5);
    Frames(9);
  }
  void ClickRadio(int i) { ClickControl(Config().Radio(i).x, Config().Radio(i).y); }
  bool WaveSounding() { return AudioOutput().Mixer().IsWavePlaying(); }
  // Lets the click sounds play out.
  void Drain() {
    for (int i = 0; i < 20; ++i) game->Sound().Tick();
  }
};

TEST_F(ConfigTest, SlidersReachTheSystemFileAndTheMixerAtOnce) {
  OpenConfig();
  // Music: the middle of the 338-pixel bar at (47, 80) is 50.
  ClickAt(47 + 169, 85);
  Frames(1);
  EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), 50);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kWaveMusicLevel), 50);
  EXPECT_EQ(game->Sound().Mixer()->GetLineLevel(CMixer::kMidi), 49) << "50 * 65535 / 100 read back";
  Frames(1);
  // Voice: dragging past the left end gives 0.
  Down(47 + 100, 225);
  Frames(1);
  MoveTo(5, 225);
  Frames(1);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kWaveVoiceLevel), 0);
  Up(5, 225);
  Frames(1);
  // The message speed has five steps; the far right is 4.
  ClickAt(47 + 338, 360);
  Frames(2);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kMessageSpeed), 4);
  ClickAt(47 + 90, 360);
  Frames(1);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kMessageSpeed), 1);
  EXPECT_EQ(Config().GetSlider(CConfigMode::kSpeedSlider).GetValue(), 1);
}

// The screen says changes are kept at once: leaving it writes them to disk, so a crash or a kill
// after it loses nothing.
TEST_F(ConfigTest, LeavingTheScreenWritesTheSystemFile) {
  OpenConfig();
  ClickAt(47 + 338, 360);
  Frames(2);
  ASSERT_FALSE(save.Exists("sysfile.sav"));
  RightClick();
  ASSERT_GT(FramesUntilLeaves(kConfig), 0);
  ASSERT_TRUE(save.Exists("sysfile.sav"));
  CSystemFile onDisk;
  CProblemList problems;
  ASSERT_TRUE(onDisk.Load(problems));
  EXPECT_EQ(onDisk.GetInt(CSystemFile::kMessageSpeed), 4);
}

// The pace bar exists only where the layout places it (the original layouts have no room for
// it); placed, it shows the stored pace, keeps what the mouse or the keys choose, and a layout
// placing it over nothing else changes no other control.
TEST_F(ConfigTest, TheAutomaticPaceBarOnlyWhereTheLayoutPlacesIt) {
  OpenConfig();
  EXPECT_EQ(Config().SliderCount(), 4);
  FocusTargets targets;
  Config().ListFocusTargets(targets);
  for (const auto& t : targets) EXPECT_NE(t.id, CConfigMode::kAutoSpeedSlider);
  EXPECT_FALSE(Config().AdjustFocused(CConfigMode::kAutoSpeedSlider, 1));
  game.reset();

  data.Write("init/Config.xtx", "voiceCutButtonNumber 2 autoSpeedPrintX 47 autoSpeedPrintY 470");
  systemFile.SetInt(CSystemFile::kAutoSpeed, 1);  // one step faster than the game's own
  OpenConfig();
  ASSERT_EQ(Config().SliderCount(), 5);
  EXPECT_EQ(Config().GetSlider(CConfigMode::kAutoSpeedSlider).GetValue(), 3);
  ClickAt(47, 475);
  Frames(2);
  EXPECT_EQ(game->Settings().AutoSpeed(), 0);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kAutoSpeed), -2);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kMessageSpeed), 2) << "the message speed is left alone";
  EXPECT_TRUE(Config().AdjustFocused(CConfigMode::kAutoSpeedSlider, 1));
  EXPECT_EQ(game->Settings().AutoSpeed(), 1);
}

TEST_F(ConfigTest, TheSoundSliderPlaysItsSampleWhenTheDragEnds) {
  OpenConfig();
  Down(47 + 300, 165);
  Frames(1);
  MoveTo(47 + 200, 165);
  Frames(2);
  EXPECT_FALSE(WaveSounding());
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kWaveSoundLevel), 59);
  Up(47 + 200, 165);
  Frames(1);
  EXPECT_TRUE(WaveSounding());
}

TEST_F(ConfigTest, RadiosBlinkThenChangeTheirSetting) {
  OpenConfig();
  // Clicking the chosen radio of a pair does nothing.
  ClickAt(Config().Radio(2).x + 5, Config().Radio(2).y + 5);
  Frames(1);
  EXPECT_EQ(Config().Target(), CConfigMode::kTargetNone);
  const struct {
    int radio, field, value;
  } cases[] = {{3, CSystemFile::kSkipUnread, 1},  {2, CSystemFile::kSkipUnread, 0}, {5, CSystemFile::kAutoMessage, 1},
               {4, CSystemFile::kAutoMessage, 0}, {1, CSystemFile::kFullScreen, 1}, {0, CSystemFile::kFullScreen, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    ClickAt(Config().Radio(c.radio).x + 5, Config().Radio(c.radio).y + 5);
    Frames(1);
    EXPECT_EQ(Config().Target(), c.radio);
    Frames(7);
    EXPECT_NE(systemFile.GetInt(c.field), c.value) << "not before the blink ends";
    Frames(1);
    EXPECT_EQ(systemFile.GetInt(c.field), c.value);
    EXPECT_EQ(Config().Target(), CConfigMode::kTargetNone);
    EXPECT_TRUE(Config().IsRadioSelected(c.radio));
  }
  EXPECT_FALSE(platform.IsFullScreen());
}

TEST_F(ConfigTest, ChoosingCdMusicWithoutADiscOpensTheCdDialogWhichComesBack) {
  OpenConfig();
  ClickRadio(7);
  ASSERT_EQ(game->Modes().Current(), kModeCdError);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kCdMusic), 0);
  Frames(10);
  ClickAt(372 + 30, 270);  // on with MIDI music
  EXPECT_EQ(FramesUntilLeaves(kModeCdError, 20), 9);
  EXPECT_EQ(game->Modes().Current(), kConfig);
  EXPECT_EQ(Config().Param(), kMessage) << "the screen still returns to its own caller";

  const std::int16_t silence[800] = {};
  data.Write("cdda/track02.wav", CWavWriter::Image(silence, 800, 1, 8000));
  systemFile.SetInt(CSystemFile::kWaveCdLevel, 35);
  ClickRadio(7);
  EXPECT_EQ(game->Modes().Current(), kConfig);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kCdMusic), 1);
  EXPECT_EQ(Config().GetSlider(CConfigMode::kMusicSlider).GetValue(), 35) << "the CD music level";
  ClickRadio(6);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kCdMusic), 0);
  EXPECT_EQ(Config().GetSlider(CConfigMode::kMusicSlider).GetValue(), 30) << "the MIDI music level";
}

TEST_F(ConfigTest, AVoiceSwitchSilencesItsCharacterOnly) {
  CEngine& g = Make();
  OpenConfig();
  ASSERT_EQ(Config().VoiceBoxCount(), 2);
  const CConfigMode::SPlace box = Config().VoiceBox(0);
  EXPECT_EQ(box.x, 74);
  EXPECT_EQ(box.y, 251);
  ClickControl(box.x, box.y);
  EXPECT_TRUE(systemFile.IsVoiceOff(0));
  EXPECT_FALSE(systemFile.IsVoiceOff(1));
  Drain();
  ASSERT_FALSE(WaveSounding());
  Command(script::kSysVoice, {0}, "ha0001");
  EXPECT_FALSE(WaveSounding());
  Command(script::kSysVoice, {0}, "ri0001");
  EXPECT_TRUE(WaveSounding());
  g.Sound().StopVoice();
  ClickControl(box.x, box.y);
  EXPECT_FALSE(systemFile.IsVoiceOff(0));
  Drain();
  Command(script::kSysVoice, {0}, "ha0001");
  EXPECT_TRUE(WaveSounding());
}

TEST_F(ConfigTest, DraggingASliderOverARadioLeavesTheRadioAlone) {
  data.Write("init/Config.xtx", "radioButtonPrintX 100 radioButtonPrintY 400 messageSpeedPrintY 395");
  OpenConfig();
  Down(60, 400);
  Frames(1);
  MoveTo(285, 405);  // radio 1 lies on the bar
  Frames(10);
  Up(285, 405);
  Frames(1);
  EXPECT_EQ(Config().Target(), CConfigMode::kTargetNone);
  EXPECT_EQ(systemFile.GetInt(CSystemFile::kFullScreen), 0);
}

TEST_F(ConfigTest, FarOffRadioPlacesAreHeldToTheIntRange) {
  data.Write("init/Config.xtx", "radioButtonPrintX 2147483600 radioButtonNextX 150 radioButtonPrintY -2147483600 "
                                "radioButtonNextY -150");
  OpenConfig();
  EXPECT_EQ(Config().Radio(0).x, 2147483600);
  EXPECT_EQ(Config().Radio(1).x, 2147483647);
  EXPECT_EQ(Config().Radio(7).y, -2147483647 - 1);
  Frames(2);
}

TEST_F(ConfigTest, VoiceSwitchesAreLaidOutByTheSettingsFile) {
  struct SCase {
    const char* settings;
    int count;
    std::vector<std::pair<int, int>> places;  // -1, -1: not placed
  };
  const SCase cases[] = {
      // Along rows, then along columns, in a 3x2 grid; boxes beyond the grid are not placed.
      {"voiceCutButtonNumber 7 voiceCheckBoxStartX 10 voiceCheckBoxStartY 20 voiceCheckBoxNextX 100 "
       "voiceCheckBoxNextY 30 voiceCheckBoxNumberX 3 voiceCheckBoxNumberY 2",
       7, {{10, 20}, {110, 20}, {210, 20}, {10, 50}, {110, 50}, {210, 50}, {-1, -1}}},
      {"voiceCutButtonNumber 4 voiceCheckBoxStartX 10 voiceCheckBoxStartY 20 voiceCheckBoxNextX 100 "
       "voiceCheckBoxNextY 30 voiceCheckBoxNumberX 3 voiceCheckBoxNumberY 2 voiceCheckBoxHorizenFlag 0",
       4, {{10, 20}, {10, 50}, {110, 20}, {110, 50}}},
      {"voiceCutButtonNumber 2 voiceCheckBoxCustomFlag 1 voiceCheckBoxPrintX1 300 voiceCheckBoxPrintY1 310 "
       "voiceCheckBoxPrintX2 400 voiceCheckBoxPrintY2 410",
       2, {{300, 310}, {400, 410}}},
      // No switches: the flag is off, or the number is 0.
      {"voiceCutButtonFlag 0 voiceCutButtonNumber 3", 0, {}},
      {"voiceCutButtonFlag 1 voiceCutButtonNumber 0", 0, {}},
      // Hostile numbers: no more than the system file's 128 switches, no grid of zero size.
      {"voiceCutButtonNumber 100000", 128, {}},
      {"voiceCutButtonNumber -5", 0, {}},
      {"voiceCutButtonNumber 3 voiceCheckBoxNumberX 0", 3, {{-1, -1}, {-1, -1}, {-1, -1}}},
      {"voiceCutButtonNumber 3 voiceCheckBoxNumberY 0 voiceCheckBoxHorizenFlag 0", 3, {{-1, -1}, {-1, -1}, {-1, -1}}},
      // Far-off places and steps are held to the int range instead of overflowing.
      {"voiceCutButtonNumber 2 voiceCheckBoxStartX 2147483647 voiceCheckBoxNextX 2147483647 "
       "voiceCheckBoxStartY -2147483647 voiceCheckBoxNextY -2147483647 voiceCheckBoxNumberX 1 voiceCheckBoxNumberY 2",
       2, {{2147483647, -2147483647}, {2147483647, -2147483647 - 1}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.settings);
    data.Write("init/Config.xtx", c.settings);
    game.reset();
    OpenConfig();
    ASSERT_EQ(Config().VoiceBoxCount(), c.count);
    for (size_t i = 0; i < c.places.size(); ++i) {
      const CConfigMode::SPlace& p = Config().VoiceBox(static_cast<int>(i));
      if (c.places[i].first < 0) {
        EXPECT_FALSE(p.placed) << i;
      } else {
        EXPECT_TRUE(p.placed) << i;
        EXPECT_EQ(p.x, c.places[i].first) << i;
        EXPECT_EQ(p.y, c.places[i].second) << i;
      }
    }
    // Drawing and a held button anywhere stay within the switches that exist.
    Down(200, 300);
    Frames(3);
    Up(200, 300);
    Frames(9);
  }
}

}  // namespace
