// The music room: the transport rules, a piece ending by itself, the volume bar that counts only
// while the room is open, where a piece's length comes from, and leaving.
#include <gtest/gtest.h>

#include <vector>

#include "audio/CMixer.h"
#include "audio/CMusicPlayer.h"
#include "graphics/CBackBuffer.h"
#include "platform/audio/CSoftMixer.h"
#include "platform/audio/CWavWriter.h"
#include "screens/CListenBgmMode.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/screens/MenuFixture.h"
#include "tests/support/TextTestSupport.h"

using namespace audiotest;

namespace {

using Room = CListenBgmMode;
constexpr int kRoom = kModeListenBgm;

class MusicRoomTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    AudioOutput().Mixer().Reset();
    // Three pieces of 8 s (16 beats at 120) and a short one of two beats (958 ms to its last event).
    data.Write("kvrdir/bgmlist.txt", SjisFromUtf8("one 一番 two 二番 three 三番 short 短い"));
    for (const char* name : {"one", "two", "three"}) data.Write(std::string("bgm/") + name + ".mid", Melody(16));
    data.Write("bgm/short.mid", Melody(2));
  }
  Room& TheRoom() { return Screen<Room>(kRoom); }
  void OpenRoom() {
    if (!game) MakeGame();
    Open(kRoom, kModeExtras);
    Frames(1);
  }
  // A click on a transport button and its five frames of blinking.
  void Press(int button) {
    int x, y, w, h;
    Room::ButtonRect(button, x, y, w, h);
    ClickAt(x + w / 2, y + h / 2);
    Frames(1 + Room::kBlinkFrames);
  }
  void ClickRow(int row) {
    int x, y, w, h;
    Room::RowRect(row, x, y, w, h);
    ClickAt(x + w / 2, y + h / 2);
    Frames(1);
  }
  // Frames as the application runs them: the engine's step, then the sound's.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->StepFrame(50);
      game->Sound().Tick();
    }
  }
  int FramesUntilLeaves(int mode) {
    int frames = 0;
    while (game->Modes().Current() == mode && frames < 60) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  CMusicPlayer& Music() { return *game->Sound().Music(); }
  // The raw value on the MIDI line, which tells level 1 from 0.
  static int MidiLine() {
    int left = 0, right = 0;
    AudioOutput().Mixer().GetLineValues(CSoftMixer::kLineMidi, left, right);
    return left;
  }
};

// Each case starts with a piece playing for a second, then clicks one transport button.
TEST_F(MusicRoomTest, TransportButtonsFollowTheRoomsRules) {
  struct Case {
    const char* what;
    int start, button;
    int selected, playing, state, current;
    bool restarted, sounding;
  } const cases[] = {
      {"next on the last piece plays it again", 2, Room::kNext, 2, 2, Room::kPlaying, Room::kPlay, true, true},
      {"previous on the first piece plays it again", 0, Room::kPrevious, 0, 0, Room::kPlaying, Room::kPlay, true, true},
      {"next moves on and plays", 0, Room::kNext, 1, 1, Room::kPlaying, Room::kPlay, true, true},
      {"previous moves back and plays", 2, Room::kPrevious, 1, 1, Room::kPlaying, Room::kPlay, true, true},
      {"the current button does nothing", 1, Room::kPlay, 1, 1, Room::kPlaying, Room::kPlay, false, true},
      {"pause holds the piece", 1, Room::kPause, 1, 1, Room::kPaused, Room::kPause, false, false},
      {"stop", 1, Room::kStop, 1, -1, Room::kStopped, Room::kStop, false, false},
  };
  data.Write("kvrdir/bgmlist.txt", SjisFromUtf8("one 一番 two 二番 three 三番"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenRoom();
    ASSERT_EQ(TheRoom().TrackCount(), 3);
    EXPECT_EQ(TheRoom().Current(), Room::kStop);
    if (c.start == 0)
      Press(Room::kPlay);
    else
      ClickRow(c.start);
    ASSERT_EQ(TheRoom().Playing(), c.start);
    ASSERT_TRUE(Music().IsMusicPlaying());
    Frames(20);
    const int before = Music().GetPositionMs();
    ASSERT_GE(before, 900);
    Press(c.button);
    EXPECT_EQ(TheRoom().Selected(), c.selected);
    EXPECT_EQ(TheRoom().Playing(), c.playing);
    EXPECT_EQ(TheRoom().State(), c.state);
    EXPECT_EQ(TheRoom().Current(), c.current);
    EXPECT_EQ(Music().IsMusicPlaying(), c.state == Room::kPlaying);
    const int after = Music().GetPositionMs();
    if (c.restarted) {
      EXPECT_LT(after, 400);
    }
    Frames(4);
    if (c.sounding) {
      EXPECT_GE(Music().GetPositionMs(), after + 150) << "the piece goes on";
    } else if (c.state == Room::kPaused) {
      EXPECT_EQ(Music().GetPositionMs(), after) << "the piece holds";
    }
    if (!c.restarted && c.state != Room::kStopped) {
      EXPECT_GE(after, before + 200) << "the piece was not started again";
    }
    // Back to the extras menu between cases.
    RightClick();
    ASSERT_LT(FramesUntilLeaves(kRoom), 60);
    m_heldBits = 0;
  }
}

// While paused the pause button flashes with the frame counter; play resumes where the piece was.
TEST_F(MusicRoomTest, PauseFlashesAndPlayResumes) {
  OpenRoom();
  Press(Room::kPlay);
  Frames(10);
  Press(Room::kPause);
  ASSERT_EQ(TheRoom().State(), Room::kPaused);
  const int held = Music().GetPositionMs();
  const int highlight = TheRoom().HighlightFrame();
  bool seenLit = false, seenDark = false;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    (TheRoom().IsLit(Room::kPause) ? seenLit : seenDark) = true;
    EXPECT_FALSE(TheRoom().IsLit(Room::kPlay));
  }
  EXPECT_TRUE(seenLit && seenDark);
  EXPECT_EQ(TheRoom().HighlightFrame(), highlight) << "the highlight rests while paused";
  EXPECT_EQ(Music().GetPositionMs(), held);
  Press(Room::kPlay);
  EXPECT_EQ(TheRoom().State(), Room::kPlaying);
  EXPECT_EQ(TheRoom().Current(), Room::kPlay);
  EXPECT_TRUE(TheRoom().IsLit(Room::kPlay));
  Frames(4);
  EXPECT_GT(Music().GetPositionMs(), held + 150);
  EXPECT_LT(Music().GetPositionMs(), held + 700) << "resumed, not started again";
}

// Pause with nothing playing leaves the room stopped.
TEST_F(MusicRoomTest, PauseWithNothingPlayingStaysStopped) {
  OpenRoom();
  Press(Room::kPause);
  EXPECT_EQ(TheRoom().State(), Room::kStopped);
  EXPECT_EQ(TheRoom().Current(), Room::kStop);
  EXPECT_FALSE(Music().IsMusicPlaying());
}

// A piece plays once: at its end the stop button lights and the time shows the full length of
// the selected piece, which need not be the one that played.
TEST_F(MusicRoomTest, APieceEndsByItselfAndTheTimeShowsTheSelectedPiece) {
  OpenRoom();
  ClickRow(3);  // "short", a second long
  ASSERT_EQ(TheRoom().Playing(), 3);
  EXPECT_EQ(TheRoom().ShownTrackNumber(), 4);
  // The selection moves up with the wheel while the piece plays.
  Wheel(1);
  Frames(2);
  ASSERT_EQ(TheRoom().Selected(), 2);
  EXPECT_EQ(TheRoom().Playing(), 3);
  EXPECT_EQ(TheRoom().ShownTrackNumber(), 4) << "the playing piece's number while it plays";
  // The room looks every 60 frames.
  Frames(40);
  EXPECT_FALSE(Music().IsMusicPlaying());
  EXPECT_EQ(TheRoom().State(), Room::kPlaying);
  Frames(20);
  EXPECT_EQ(TheRoom().State(), Room::kStopped);
  EXPECT_EQ(TheRoom().Playing(), -1);
  EXPECT_EQ(TheRoom().Current(), Room::kStop);
  EXPECT_TRUE(TheRoom().IsLit(Room::kStop));
  EXPECT_EQ(TheRoom().ShownSeconds(), 8) << "the whole of piece 3 (8 s)";
  EXPECT_EQ(TheRoom().ShownTrackNumber(), 3);
  // It is not started again.
  Frames(70);
  EXPECT_FALSE(Music().IsMusicPlaying());
}

// The time counts down from the piece's length as the room samples the position.
TEST_F(MusicRoomTest, TheTimeCountsDown) {
  OpenRoom();
  ClickRow(1);
  EXPECT_EQ(TheRoom().ShownSeconds(), 8);
  Frames(60);
  EXPECT_NEAR(TheRoom().Elapsed(), 3000, 100);
  EXPECT_EQ(TheRoom().ShownSeconds(), 5) << "8000 less 2950 or 3000, in whole seconds";
  EXPECT_EQ(TheRoom().State(), Room::kPlaying);
}

// The bar sets the line only while the room is open; 0 counts as 1; leaving puts back the level
// the player had, 0 included, on the line and in the settings.
TEST_F(MusicRoomTest, TheVolumeBarCountsOnlyWhileTheRoomIsOpen) {
  struct Case {
    int saved, barX;  // barX: pixels from the bar's left end
    int levelInRoom;
  } const cases[] = {{0, 0, 1}, {0, 169, 50}, {80, 0, 1}, {80, 101, 30}, {30, 338, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", bar at " << c.barX);
    systemFile.SetInt(CSystemFile::kWaveMusicLevel, c.saved);
    game.reset();
    MakeGame();
    ASSERT_EQ(MidiLine(), CMixer::LevelToValue(c.saved));
    OpenRoom();
    EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), c.saved) << "a level of 0 is raised on the line only";
    EXPECT_EQ(MidiLine(), CMixer::LevelToValue(c.saved == 0 ? 1 : c.saved));
    EXPECT_EQ(TheRoom().VolumeBarValue(), c.saved == 0 ? 1 : c.saved);
    ClickAt(53 + c.barX, 470);
    Frames(2);
    EXPECT_EQ(MidiLine(), CMixer::LevelToValue(c.levelInRoom));
    EXPECT_EQ(TheRoom().VolumeBarValue(), c.levelInRoom);
    EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), c.saved) << "the kept level does not follow the bar";
    RightClick();
    ASSERT_LT(FramesUntilLeaves(kRoom), 60);
    EXPECT_EQ(game->Modes().Current(), kModeExtras);
    EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), c.saved);
    EXPECT_EQ(systemFile.GetInt(CSystemFile::kWaveMusicLevel), c.saved);
    EXPECT_EQ(MidiLine(), CMixer::LevelToValue(c.saved));
    m_heldBits = 0;
  }
}

// Whichever way the player leaves the room, the settings keep the level the player had (0 here),
// and the line gets it back when the game goes on.
TEST_F(MusicRoomTest, EveryWayOutKeepsThePlayersLevel) {
  enum Way { kBackButton, kRightClick, kEscape, kCloseWindow };
  const struct {
    const char* what;
    Way way;
  } cases[] = {{"back button", kBackButton},
               {"right click", kRightClick},
               {"Escape", kEscape},
               {"window closed", kCloseWindow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    systemFile.SetInt(CSystemFile::kWaveMusicLevel, 0);
    game.reset();
    MakeGame();
    OpenRoom();
    ClickRow(1);
    Frames(1);  // two clicks need a frame between them
    ClickAt(53 + 169, 470);  // the bar to 50
    Frames(2);
    ASSERT_EQ(MidiLine(), CMixer::LevelToValue(50));
    switch (c.way) {
      case kBackButton: ClickAt(687 + 27, 524 + 19); break;
      case kRightClick: RightClick(); break;
      case kEscape: Key(VK_ESCAPE); break;
      case kCloseWindow: Send(WM_CLOSE); break;
    }
    if (c.way != kCloseWindow) {
      ASSERT_LT(FramesUntilLeaves(kRoom), 60);
      EXPECT_EQ(game->Modes().Current(), kModeExtras);
      EXPECT_EQ(MidiLine(), CMixer::LevelToValue(0));
    }
    EXPECT_EQ(game->Sound().Volume(EVolume::kMusic), 0);
    EXPECT_EQ(systemFile.GetInt(CSystemFile::kWaveMusicLevel), 0);
    m_heldBits = 0;
  }
}

// Leaving stops the piece, forgets the story's music and goes back to the extras menu; the
// story's piece does not come back when the room raises a level of 0 to 1.
TEST_F(MusicRoomTest, LeavingStopsTheMusicAndReturnsToTheExtras) {
  MakeGame();
  game->Sound().SetMusic(0, 0, true);
  ASSERT_TRUE(Music().IsMusicPlaying());
  OpenRoom();
  EXPECT_FALSE(Music().IsMusicPlaying()) << "the room starts silent";
  ClickRow(2);
  ASSERT_TRUE(Music().IsMusicPlaying());
  RightClick();
  EXPECT_LT(FramesUntilLeaves(kRoom), 30);
  EXPECT_EQ(game->Modes().Current(), kModeExtras);
  EXPECT_FALSE(Music().IsMusicPlaying());
  EXPECT_EQ(game->Sound().MusicNumber(), -1);

  game->Sound().SetVolume(EVolume::kMusic, 0);
  game->Sound().MusicCommand(0, 1);
  OpenRoom();
  EXPECT_FALSE(Music().IsMusicPlaying()) << "raising the level to 1 starts nothing";
}

// A piece's length: the real one when it can be had (rounded up to whole seconds), else the
// game's table, else one second.
TEST_F(MusicRoomTest, LengthsPreferTheRealPiece) {
  struct Case {
    int track, realMs, expected;
  } const cases[] = {{0, 0, 86000},       {13, 0, 161000},     {14, 0, 8000},        {15, 0, 1000},
                     {29, 0, 1000},       {30, 0, 1000},       {120, 0, 1000},       {0, 958, 1000},
                     {0, 8000, 8000},     {20, 8001, 9000},    {45, 123456, 124000}, {3, -5, 72000}};
  for (const Case& c : cases)
    EXPECT_EQ(Room::ChooseLengthMs(c.track, c.realMs), c.expected) << c.track << " " << c.realMs;
}

// The room asks the source in use: the MIDI file's tempo map, the CD track's samples; a piece
// without either falls back. More than 30 pieces are fine.
TEST_F(MusicRoomTest, LengthsComeFromTheMusicSourceInUse) {
  std::string list;
  for (int i = 0; i < 40; ++i) list += "p" + std::to_string(i) + " " + SjisFromUtf8("曲") + " ";
  data.Write("kvrdir/bgmlist.txt", list);
  data.Write("bgm/p0.mid", Melody(16));   // 8 s
  data.Write("bgm/p35.mid", Melody(6));   // 2958 ms
  data.Write("bgm/p36.mid", "MThd broken");
  const CPcmClip clip = Sine(8000 * 3250 / 1000, 8000, 1, 300);
  data.Write("cdda/track02.wav", CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000));
  data.Write("cdda/track38.wav", CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000));
  struct Case {
    bool cd;
    int track, expected;
  } const cases[] = {{false, 0, 8000}, {false, 1, 72000}, {false, 35, 3000}, {false, 36, 1000}, {false, 37, 1000},
                     {true, 0, 4000},  {true, 1, 72000},  {true, 36, 4000},  {true, 37, 1000},  {true, 38, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.cd ? "CD" : "MIDI") << " piece " << c.track);
    if (!game || systemFile.GetInt(CSystemFile::kCdMusic) != (c.cd ? 1 : 0)) {
      systemFile.SetInt(CSystemFile::kCdMusic, c.cd ? 1 : 0);
      game.reset();
      MakeGame();
      OpenRoom();
      ASSERT_EQ(TheRoom().TrackCount(), 40);
    }
    EXPECT_EQ(TheRoom().LengthMs(c.track), c.expected);
  }
}

// With CD music the piece's track plays once and its end stops the room.
TEST_F(MusicRoomTest, WithCdMusicThePiecesTrackPlaysOnce) {
  const CPcmClip clip = Sine(8000 * 2, 8000, 1, 300);
  for (const char* name : {"cdda/track02.wav", "cdda/track03.wav", "cdda/track04.wav"})
    data.Write(name, CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000));
  systemFile.SetInt(CSystemFile::kCdMusic, 1);
  OpenRoom();
  ClickRow(1);
  ASSERT_EQ(TheRoom().Playing(), 1);
  EXPECT_TRUE(game->Sound().IsCdPlaying());
  EXPECT_EQ(TheRoom().ShownSeconds(), 2);
  Frames(20);
  Press(Room::kPause);
  EXPECT_EQ(TheRoom().State(), Room::kPaused);
  Press(Room::kPlay);
  EXPECT_EQ(TheRoom().State(), Room::kPlaying);
  Frames(60);
  EXPECT_EQ(TheRoom().State(), Room::kStopped);
  EXPECT_EQ(TheRoom().Current(), Room::kStop);
}

// What the room cannot show is cut and said once: a last name without a title, pieces past 99.
TEST_F(MusicRoomTest, AListTooLongOrUnpairedIsCutAndLoggedOnce) {
  std::string list;
  for (int i = 0; i < 101; ++i) list += "p" + std::to_string(i) + " t" + std::to_string(i) + " ";
  data.Write("kvrdir/bgmlist.txt", list + "lonely");
  OpenRoom();
  ASSERT_EQ(TheRoom().TrackCount(), Room::kMaxTracks);
  EXPECT_STREQ(TheRoom().FileName(98), "p98");
  EXPECT_STREQ(TheRoom().Title(98), "t98");
  EXPECT_EQ(TheRoom().FileName(99), nullptr);
  RightClick();
  ASSERT_LT(FramesUntilLeaves(kRoom), 60);
  OpenRoom();
  int logged = 0;
  for (const std::string& line : platform.DebugLines())
    if (line.find("music room:") != std::string::npos) ++logged;
  EXPECT_EQ(logged, 2);
}

// The list scrolls to keep the selection in view.
TEST_F(MusicRoomTest, TheListKeepsTheSelectionInView) {
  std::string list;
  for (int i = 0; i < 12; ++i) list += "p" + std::to_string(i) + " t" + std::to_string(i) + " ";
  data.Write("kvrdir/bgmlist.txt", list);
  OpenRoom();
  for (int i = 0; i < 9; ++i) {
    Wheel(-1);
    Frames(2);
  }
  EXPECT_EQ(TheRoom().Selected(), 9);
  EXPECT_EQ(TheRoom().Top(), 2);
  ClickRow(0);
  EXPECT_EQ(TheRoom().Selected(), 2);
  EXPECT_EQ(TheRoom().Playing(), 2);
  Frames(1);  // two clicks need a frame between them
  Press(Room::kNext);
  EXPECT_EQ(TheRoom().Selected(), 3);
  for (int i = 0; i < 3; ++i) Press(Room::kPrevious);
  EXPECT_EQ(TheRoom().Selected(), 0);
  EXPECT_EQ(TheRoom().Top(), 0);
  EXPECT_EQ(TheRoom().Playing(), 0);
}

// A click on a row below the last piece neither selects nor stops nor starts anything.
TEST_F(MusicRoomTest, AClickOnAnEmptyRowDoesNothing) {
  OpenRoom();  // four pieces: rows 4..7 are empty
  ClickRow(1);
  ASSERT_EQ(TheRoom().Playing(), 1);
  Frames(10);
  const int before = Music().GetPositionMs();
  ClickRow(5);
  Frames(4);
  EXPECT_EQ(TheRoom().Selected(), 1);
  EXPECT_EQ(TheRoom().Playing(), 1);
  EXPECT_EQ(TheRoom().State(), Room::kPlaying);
  EXPECT_GE(Music().GetPositionMs(), before + 200) << "the piece was neither stopped nor started again";
}

// The number and the remaining time as the digits show them: the number without a leading zero,
// minutes and two-digit seconds, the fields cleared before each print.
TEST_F(MusicRoomTest, TheTimeAndNumberDigits) {
  // Glyph g is a block of colour 0x400000 + g + 1; the top-left pixel is the key.
  std::vector<std::uint32_t> sheet(16 * 10 * 22);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 160; ++x)
      sheet[static_cast<std::size_t>(y) * 160 + x] = 0x400000u + static_cast<std::uint32_t>(x / 16) + 1;
  sheet[0] = 0xFF00FF;
  constexpr std::uint32_t kBackground = 0x102030;
  text_test::WriteDwq(data, "sys/ta_bgm_num1", sheet, 160, 22, false);
  text_test::WriteDwq(data, "sys/bgm_bg", std::vector<std::uint32_t>(800 * 600, kBackground), 800, 600, false);
  // Piece 0 has no file: its length comes from the game's table (1:25 and a second).
  data.Write("kvrdir/bgmlist.txt", SjisFromUtf8("none 無し one 一番"));
  auto shown = [](int x) {
    const std::uint32_t p = CBackBuffer::Pixels()[(101 + 11) * 800 + x + 8];
    return p == kBackground ? -1 : static_cast<int>(p - 0x400000u) - 1;
  };
  struct Digits {
    int numberTens, numberOnes, minutesTens, minutesOnes, secondsTens, secondsOnes;
  };
  auto digits = [&] { return Digits{shown(162), shown(178), shown(276), shown(292), shown(334), shown(350)}; };
  auto expect = [&](Digits want, const char* what) {
    SCOPED_TRACE(what);
    const Digits d = digits();
    EXPECT_EQ(d.numberTens, want.numberTens);
    EXPECT_EQ(d.numberOnes, want.numberOnes);
    EXPECT_EQ(d.minutesTens, want.minutesTens);
    EXPECT_EQ(d.minutesOnes, want.minutesOnes);
    EXPECT_EQ(d.secondsTens, want.secondsTens);
    EXPECT_EQ(d.secondsOnes, want.secondsOnes);
  };
  OpenRoom();
  expect({-1, 1, -1, 1, 2, 6}, "piece 1 selected: 1:26");
  ClickRow(1);
  expect({-1, 2, -1, 0, 0, 8}, "piece 2 plays: 0:08");
  Frames(60);
  expect({-1, 2, -1, 0, 0, 5}, "three seconds on: 0:05");
}

}  // namespace
