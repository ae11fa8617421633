// MIDI music: lengths from the tempo map, damaged files, and pieces rendered offline on the
// silent output: audible, looping, paused, ended with a notice; the music player's two routes.
#include <gtest/gtest.h>

#include "audio/CMixer.h"
#include "audio/CMusicPlayer.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/audio/CMidiFile.h"
#include "platform/audio/CMidiStream.h"
#include "platform/audio/CMidiSynth.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

using namespace audiotest;

namespace {
// Copies the characters of a built MIDI string into the byte vector that CMidiStream::Play takes.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// An empty path from FindSoundFont means no SoundFont was found; the stream tests render real
// notes and skip rather than fail without one.
bool HaveSoundFont() { return !CMidiSynth::FindSoundFont().empty(); }
}  // namespace

// A SoundFont named on the command line that is not there gives way to the system's, so the music
// still plays.
TEST(SoundFontChoice, AMissingNamedSoundFontFallsBackToTheSystemsOwn) {
  // Clearing the preferred name first makes FindSoundFont report the system's own choice, which is
  // the value expected once the named file proves missing.
  CMidiSynth::SetPreferredSoundFont("");
  const std::string system = CMidiSynth::FindSoundFont();
  CMidiSynth::SetPreferredSoundFont("/nonexistent/orvalle-test.sf2");
  EXPECT_EQ(CMidiSynth::FindSoundFont(), system);
  // Cleared again so later tests in the same process search without a preferred name.
  CMidiSynth::SetPreferredSoundFont("");
}

TEST(MidiFile, LengthFollowsTheTempoMap) {
  CMidiFile file;
  std::string error;
  const std::string four = Melody(4);  // four quarters at 120 a minute; the last note ends at 1958 ms
  ASSERT_TRUE(file.Parse(reinterpret_cast<const std::uint8_t*>(four.data()), four.size(), error)) << error;
  EXPECT_EQ(file.LengthMs(), 1958);
  EXPECT_EQ(file.NoteCount(), 4);

  // At 96 ticks a quarter, tempo 60 covers ticks 0 to 191 (two quarters, 2000 ms) and tempo 240
  // the rest; the note runs 384 ticks from tick 0, so its last 192 ticks take 2 × 250 = 500 ms.
  CMidiWriter changes(96);
  changes.Tempo(0, 60);      // 1000 ms a quarter
  changes.Tempo(192, 240);   // 250 ms a quarter after two quarters
  changes.Note(0, 0, 60, 90, 384);
  const std::string bytes = changes.Build();
  ASSERT_TRUE(file.Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error));
  EXPECT_EQ(file.LengthMs(), 2000 + 500);
}

TEST(MidiFile, RefusesDamagedFiles) {
  const std::string good = Melody(3);
  auto cut = [&](std::size_t n) { return good.substr(0, n); };
  // The header chunk takes 14 bytes, and the track's 'MTrk' tag takes the next four, so bytes 18
  // to 21 hold the big-endian track length and byte 22 starts the first event's delta time.
  std::string badTrackLength = good, badVarLen = good, noStatus = good, smpte = good;
  badTrackLength[21] = '\x7F';
  // Four bytes with the continuation bit set ask for a fifth, past the four a variable-length
  // number may use.
  badVarLen.replace(22, 4, "\xFF\xFF\xFF\xFF");
  // A zero delta followed by 0x10, a data byte below 0x80, with no earlier status byte to run on.
  noStatus.replace(22, 2, std::string("\x00\x10", 2));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not a MIDI file", "RIFF1234WAVE"},
      {"header cut", cut(10)},
      {"track longer than the file", badTrackLength},
      {"time past four bytes", badVarLen},
      {"data without a status", noStatus},
      {"no track", cut(14)},
  };
  // A fresh CMidiFile per case, and every case must both fail and leave a message in error.
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    CMidiFile file;
    std::string error;
    EXPECT_FALSE(file.Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(MidiStream, PlaysOnceLoopsAndPausesOnTheMixerClock) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  CAudioOutput output;
  CMidiStream stream(output.Mixer(), output.MidiSynth());
  const auto piece = Bytes(Melody(2));  // 958 ms

  // As used here: the bytes, the length in ms, 1 for a single pass (0 loops), the mixer line that
  // scales it, and the id reported in the end notice.
  ASSERT_TRUE(stream.Play(piece, 958, 1, CSoftMixer::kLineMidi, 42));
  EXPECT_GT(Pull(400, output).rms, 100) << "the piece is heard";
  EXPECT_TRUE(stream.IsPlaying());
  // 400 + 1000 ms of output passes the 958 ms end.
  Pull(1000, output);
  EXPECT_FALSE(stream.IsPlaying());
  std::vector<int> notices;
  output.Mixer().TakeEndNotices(notices);
  EXPECT_EQ(notices, std::vector<int>{42});
  // The vector still holds only 42: a second take adds nothing, and TakeEndNotices appends rather
  // than clearing first.
  output.Mixer().TakeEndNotices(notices);
  EXPECT_EQ(notices.size(), 1u) << "a notice is given once";

  // Looping: still sounding in its third pass, and no notice.
  ASSERT_TRUE(stream.Play(piece, 958, 0, CSoftMixer::kLineMidi, 43));
  // With the 400 ms pulled next this reaches 2400 ms, inside the third pass (passes end at 958 and
  // 1916 ms).
  Pull(2000, output);
  EXPECT_GT(Pull(400, output).rms, 100);
  EXPECT_TRUE(stream.IsPlaying());
  // Cleared by hand, since TakeEndNotices only appends.
  notices.clear();
  output.Mixer().TakeEndNotices(notices);
  EXPECT_TRUE(notices.empty());

  // Pauses do not count in the position, and a paused piece is silent.
  ASSERT_TRUE(stream.Play(piece, 958, 1, CSoftMixer::kLineMidi, 0));
  // 300 ms played, then 500 ms paused, then 200 ms more: the position is 500 only if the pause is
  // left out.
  Pull(300, output);
  stream.Pause();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_EQ(Pull(500, output).peak, 0);
  stream.Resume();
  Pull(200, output);
  EXPECT_NEAR(static_cast<double>(stream.PositionMs()), 500, 5);
  stream.Stop();
  EXPECT_FALSE(stream.IsOpen());
}

// Unheard (a silent output keeping the clock), a piece runs its course to the same end notice
// without starting notes; heard again, its next notes sound.
TEST(MidiStream, AnUnheardPieceKeepsItsClockAndSoundsAgainWhenHeard) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  CAudioOutput output;
  CMidiStream stream(output.Mixer(), output.MidiSynth());
  const auto piece = Bytes(Melody(2));  // 958 ms
  const int rate = output.Rate();

  ASSERT_TRUE(stream.Play(piece, 958, 1, CSoftMixer::kLineMidi, 44));
  // Advance moves the mixer clock without mixing; rate × 900 / 1000 frames put the position at
  // exactly 900 ms.
  output.Mixer().Advance(rate * 900 / 1000);
  EXPECT_TRUE(stream.IsPlaying());
  EXPECT_EQ(stream.PositionMs(), 900);
  // The further 100 ms reaches 1000 ms, past the 958 ms end.
  output.Mixer().Advance(rate * 100 / 1000);
  EXPECT_FALSE(stream.IsPlaying());
  std::vector<int> notices;
  output.Mixer().TakeEndNotices(notices);
  EXPECT_EQ(notices, std::vector<int>{44});

  // Looping: a second of skipping, then the second pass's notes are heard from its start.
  ASSERT_TRUE(stream.Play(piece, 958, 0, CSoftMixer::kLineMidi, 0));
  // 500 ms skipped, then 1000 ms pulled run past 958 ms into the second pass, whose notes must
  // sound.
  output.Mixer().Advance(rate * 500 / 1000);
  EXPECT_EQ(stream.PositionMs(), 500);
  EXPECT_GT(Pull(1000, output).rms, 100) << "the next pass is heard";
}

TEST(MidiStream, MasterVolumeAndLineScaleTheMusic) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  CAudioOutput output;
  CMidiStream stream(output.Mixer(), output.MidiSynth());
  const auto piece = Bytes(Melody(2));
  // Each call restarts the piece, so every measure covers the same first 500 ms; -2000 centibels
  // is a tenth in amplitude, half the line range about a half, and -10000 silence.
  auto rms = [&](int centibels, int lineValue) {
    output.Mixer().SetLineValues(CSoftMixer::kLineMidi, lineValue, lineValue);
    stream.Play(piece, 958, 1, CSoftMixer::kLineMidi, 0);
    stream.SetCentibels(centibels);
    return Pull(500, output).rms;
  };
  const double full = rms(0, 65535);
  EXPECT_NEAR(rms(-2000, 65535) / full, 0.1, 0.01);
  EXPECT_NEAR(rms(0, 32767) / full, 0.5, 0.02);
  EXPECT_EQ(rms(-10000, 65535), 0);
}

namespace {
class MusicPlayerTest : public ::testing::Test {
 protected:
  // Installs the null platform so notices land in its message queue, points the data root at the
  // temporary tree, and writes pieces of 958, 1458 and 1958 ms.
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
    AudioOutput().Mixer().Reset();
    data.Write("bgm/title.mid", Melody(2));
    data.Write("bgm/bgm01.mid", Melody(3));
    data.Write("bgm/bgm10.mid", Melody(4));
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
  }
  // The notices posted for the frame, as the sequencer's window would get them.
  std::vector<LPARAM> Notices() {
    std::vector<LPARAM> ids;
    SWindowMessage m;
    // Drains the queue, keeping only successful MCI notifications by their lParam, which the tests
    // compare with the notify device.
    while (Platform().HasQueuedMessages() && Platform().GetMessage(m))
      if (m.message == MM_MCINOTIFY && m.wParam == MCI_NOTIFY_SUCCESSFUL) ids.push_back(m.lParam);
    return ids;
  }
  CNullPlatform platform;
  TempDir data;
};
}  // namespace

TEST_F(MusicPlayerTest, SequencerRouteLoopsOnlyThroughTheEndNotice) {
  CMixer mixer;
  CMusicPlayer player(&mixer, false);
  EXPECT_EQ(player.GetNotifyDevice(), CMusicPlayer::kNoDevice);
  // Names match without regard to case, so "title" below is the piece already playing.
  ASSERT_TRUE(player.PlayByName("TITLE", 0));
  EXPECT_FALSE(player.PlayByName("title", 1)) << "the piece that plays is not started again";
  const int device = player.GetNotifyDevice();
  // Each tick stands for 50 ms; 1050 ms passes the 958 ms end.
  for (int frame = 0; frame < 21; ++frame) AudioOutput().Tick();  // 1050 ms
  const auto ids = Notices();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], device);
  EXPECT_FALSE(player.IsMusicPlaying());
  // Replays the piece started with count 0, which the test expects to reopen as a new device at
  // position 0.
  player.ReplayOnNotify();
  EXPECT_TRUE(player.IsMusicPlaying()) << "the looping piece starts again";
  EXPECT_EQ(player.GetPositionMs(), 0);
  EXPECT_NE(player.GetNotifyDevice(), device) << "reopened as a new device";

  // Played once: no notice at the end.
  ASSERT_TRUE(player.PlayByName("bgm01", 1));
  // 40 ticks make 2000 ms, past bgm01's 1458 ms.
  for (int frame = 0; frame < 40; ++frame) AudioOutput().Tick();
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(player.IsMusicPlaying());
  player.Stop();
  EXPECT_EQ(player.GetNotifyDevice(), CMusicPlayer::kNoDevice);
  EXPECT_STREQ(player.CurrentName(), "");
}

TEST_F(MusicPlayerTest, PerformanceRouteRepeatsByItselfAndTakesAMasterVolume) {
  CMixer mixer;
  // true selects the performance route, which reports a fixed device id and no position (-1)
  // before anything plays.
  CMusicPlayer player(&mixer, true);
  EXPECT_EQ(player.GetNotifyDevice(), CMusicPlayer::kPerformanceDevice);
  EXPECT_EQ(player.GetPositionMs(), -1);
  // Level 80 maps to 0 centibels for music, and level 0 to the -10000 floor.
  player.SetMusicLevel(80);
  EXPECT_EQ(player.MasterCentibels(), 0);
  player.SetMusicLevel(0);
  EXPECT_EQ(player.MasterCentibels(), -10000);
  ASSERT_TRUE(player.PlayByName("title", 2));  // twice
  for (int frame = 0; frame < 30; ++frame) AudioOutput().Tick();  // 1500 ms
  EXPECT_TRUE(player.IsMusicPlaying());
  // Position keeps counting across the repeat: 1500 ms into the run, not 542 into the second pass.
  EXPECT_NEAR(player.GetPositionMs(), 1500, 2);
  // 10 more ticks reach 2000 ms, past the two passes' 1916 ms.
  for (int frame = 0; frame < 10; ++frame) AudioOutput().Tick();
  EXPECT_FALSE(player.IsMusicPlaying());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(MusicPlayerTest, PauseAndResumeKeepThePosition) {
  CMixer mixer;
  CMusicPlayer player(&mixer, false);
  ASSERT_TRUE(player.PlayByName("bgm10", 0));
  // 4 ticks (200 ms) played, 10 paused, then one more makes 250 ms.
  for (int frame = 0; frame < 4; ++frame) AudioOutput().Tick();
  player.PauseMusic();
  EXPECT_FALSE(player.IsMusicPlaying());
  for (int frame = 0; frame < 10; ++frame) AudioOutput().Tick();
  player.ResumeMusic();
  AudioOutput().Tick();
  EXPECT_EQ(player.GetPositionMs(), 250);
}

TEST_F(MusicPlayerTest, PieceLengthsAndMissingPieces) {
  CMixer mixer;
  CMusicPlayer player(&mixer, false);
  // Indexes count from zero: index n reads bgmNN with NN = n + 1 in two digits.
  EXPECT_EQ(player.GetPieceLengthMs(0), 1458);   // bgm01
  EXPECT_EQ(player.GetPieceLengthMs(9), 1958);   // bgm10
  EXPECT_EQ(player.GetPieceLengthMs(4), 0);      // bgm05 does not exist
  EXPECT_FALSE(player.PlayByName("nothing", 0));
  EXPECT_FALSE(player.PlayByName("a-name-longer-than-thirty-one-characters", 0));
  // A damaged MIDI file must fail to parse and leave nothing playing.
  data.Write("bgm/broken.mid", "MThd\0\0\0\6garbage");
  EXPECT_FALSE(player.PlayByName("broken", 0));
  EXPECT_FALSE(player.IsMusicPlaying());
}
