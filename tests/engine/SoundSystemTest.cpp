// The engine's sound operations on a game: music choice and its force rule, music levels that
// stop and restart the piece, the script's sound commands, per-character voice switches, and the
// one-short-sound-at-a-time rule on both routes.
#include <gtest/gtest.h>

#include "audio/CMusicPlayer.h"
#include "audio/CSoundDevice.h"
#include "audio/CSoundPlayer.h"
#include "platform/audio/CCdDrive.h"
#include "platform/audio/CWavWriter.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tools/vaw/CVoicePackWriter.h"

using namespace audiotest;

namespace {

class SoundSystemTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AudioOutput().Mixer().Reset();
    systemFile.SetInt(CSystemFile::kCdMusic, 0);
    data.Write("kvrdir/bgmlist.txt", "title t day d night n");
    data.Write("kvrdir/selist.txt", "door d step s");
    data.Write("kvrdir/charaname.txt", "hr a ha b ri c");
    for (const char* piece : {"title", "day", "night"}) data.Write(std::string("bgm/") + piece + ".mid", Melody(40));
    data.Write("vaw/se/door.vaw", Vaw('0', Sine(22050, 22050, 1, 440, 3000)));
    for (const char* s : {"ok", "cancel", "pon", "ok2", "kougeki_bt", "critical", "miss", "damage"})
      data.Write(std::string("vaw/sys/") + s + ".vaw", Vaw('0', Sine(2205, 22050, 1, 880, 9000)));
    for (const char* prefix : {"ha", "ri"}) {
      std::string pack, table, error;
      const std::string name = std::string(prefix) + "0001";
      ASSERT_TRUE(CVoicePackWriter::Build({{name, Vaw('1', Sine(44100, 22050, 1, 300, 20000))}}, pack, table, error));
      data.Write(std::string("cdvaw/") + prefix + ".vpk", pack);
      data.Write(std::string("cdvaw/") + prefix + ".vtb", table);
    }
  }
  CEngine& Make() { return MakeGame(); }
  // The script's sound commands, reached as the command table dispatches them.
  void Voice(const char* name) { Command(script::kSysVoice, {0}, name); }
  void SoundEffect(int number) { Command(script::kSysSound, {number}); }
  void Music(int mode, int piece) { Command(script::kSysMusic, {0, mode, piece}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Sound().Tick();
  }
  CMusicPlayer& Player() { return *game->Sound().Music(); }
  bool WaveSounding() { return AudioOutput().Mixer().IsWavePlaying(); }
};
}  // namespace

TEST_F(SoundSystemTest, SetMusicStartsAPieceOnlyWhenNewOrForced) {
  CEngine& g = Make();
  g.Sound().SetMusic(1, 0, 0);
  EXPECT_STREQ(Player().CurrentName(), "day");
  Frames(10);
  g.Sound().SetMusic(1, 0, 0);
  EXPECT_EQ(Player().GetPositionMs(), 500) << "the same piece without force goes on";
  g.Sound().SetMusic(1, 0, 1);
  EXPECT_EQ(Player().GetPositionMs(), 0) << "force starts it again";
  g.Sound().SetMusic(-1, 0, 0);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().MusicNumber(), -1);
  // A piece number from a damaged save names no piece (its list cell would overflow an int).
  g.Sound().SetMusic(1140850687, 0, 1);
  EXPECT_FALSE(Player().IsMusicPlaying());
}

TEST_F(SoundSystemTest, MusicLevelZeroStopsAndRaisingItRestarts) {
  CEngine& g = Make();
  Music(0, 2);
  ASSERT_TRUE(Player().IsMusicPlaying());
  g.Sound().SetVolume(EVolume::kMusic, 0);
  EXPECT_FALSE(Player().IsMusicPlaying());
  // At level 0 the script's music command only remembers the piece.
  Music(0, 0);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().MusicNumber(), 0);
  g.Sound().SetVolume(EVolume::kMusic, 50);
  EXPECT_TRUE(Player().IsMusicPlaying());
  EXPECT_STREQ(Player().CurrentName(), "title");
  int left = 0, right = 0;
  AudioOutput().Mixer().GetLineValues(CSoftMixer::kLineMidi, left, right);
  EXPECT_EQ(left, 32767) << "the level is on the MIDI line";
  // A change that is no change does nothing, not even a restart.
  Frames(4);
  g.Sound().SetVolume(EVolume::kMusic, 50);
  EXPECT_EQ(Player().GetPositionMs(), 200);
  Music(2, 0);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().MusicNumber(), -1);
}

TEST_F(SoundSystemTest, RunningAheadStillChangesAndStopsTheMusic) {
  CEngine& g = Make();
  g.Runner().SetFastForward(1);
  // Two pieces in one frame: only the last starts, at the tick, and a save would keep it.
  Music(0, 0);
  Music(1, 1);
  EXPECT_EQ(g.Sound().MusicNumber(), 1);
  EXPECT_EQ(g.Sound().MusicRepeat(), 1);
  EXPECT_FALSE(Player().IsMusicPlaying());
  Frames(1);
  EXPECT_TRUE(Player().IsMusicPlaying());
  EXPECT_STREQ(Player().CurrentName(), "day");
  // A stop while running ahead stops at once, and a piece chosen before it in the frame never starts.
  Music(0, 0);
  Music(2, 0);
  EXPECT_FALSE(Player().IsMusicPlaying());
  Frames(1);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().MusicNumber(), -1);
  // Silent music only remembers the piece.
  g.Sound().SetVolume(EVolume::kMusic, 0);
  Music(0, 1);
  Frames(1);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().MusicNumber(), 1);
  g.Runner().SetFastForward(0);
  Music(1, 0);
  EXPECT_EQ(g.Sound().MusicRepeat(), 1);
}

TEST_F(SoundSystemTest, ALoopingPieceComesBackThroughTheWindowMessage) {
  data.Write("bgm/title.mid", Melody(2));
  CEngine& g = Make();
  Music(0, 0);
  Frames(21);
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(DeliverNotices(g), 1);
  EXPECT_TRUE(Player().IsMusicPlaying());
  // Other notices are answered 1 and change nothing.
  EXPECT_EQ(g.HandleWindowMessage(nullptr, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, Player().GetNotifyDevice()), 1);
}

TEST_F(SoundSystemTest, SwitchingBetweenMidiAndCdMusicReplaysThePiece) {
  CPcmClip clip = Sine(8000, 8000);
  data.Write("cdda/track02.wav", CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000));
  data.Write("cdda/track03.wav", CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000));
  CEngine& g = Make();
  Music(0, 1);
  systemFile.SetInt(CSystemFile::kCdMusic, 1);
  g.Sound().UseCdMusic();
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(g.Sound().CdDrive()->PositionTmsf() & 0xFF, 3u);
  EXPECT_TRUE(g.Sound().CdDrive()->IsPlaying());
  systemFile.SetInt(CSystemFile::kCdMusic, 0);
  g.Sound().UseMidiMusic();
  EXPECT_EQ(g.Sound().CdDevice(), 0);
  EXPECT_STREQ(Player().CurrentName(), "day");
}

TEST_F(SoundSystemTest, VoicesFollowEachCharactersSwitch) {
  CEngine& g = Make();
  g.Settings().SetCharacterVoice(0, 0);  // "ha", cell 2
  Voice("ha0001");
  EXPECT_FALSE(WaveSounding());
  EXPECT_EQ(g.Sound().IsVoicePlaying(), 0);
  EXPECT_STREQ(g.Modes().Backlog()->PendingVoice(), "ha0001") << "the backlog still gets the voice";
  Voice("ri0001");
  EXPECT_TRUE(WaveSounding());
  EXPECT_EQ(g.Sound().IsVoicePlaying(), 1);
  EXPECT_EQ(g.Sound().VoiceLength(), 2000);
  EXPECT_EQ(g.Sound().AppliedSoundVolume(), 60) << "the voice level of the wave route";
  // A voice that cannot be found leaves the length at 7000 and plays nothing.
  Voice("ri0002");
  EXPECT_FALSE(WaveSounding());
  EXPECT_EQ(g.Sound().VoiceLength(), 7000);
  // "hr" is cell 0, never a speaker; a name of no speaker always plays (here: is looked for).
  g.Settings().SetCharacterVoice(0, 1);
  Voice("ha0001");
  EXPECT_TRUE(WaveSounding());
  g.Sound().SetVoicesSuppressed(1);
  g.Sound().StopVoice();
  Voice("ha0001");
  EXPECT_FALSE(WaveSounding());
}

TEST_F(SoundSystemTest, AnEffectSoundWhileSkippingLeavesTheVoiceRunning) {
  CEngine& g = Make();
  Voice("ha0001");
  ASSERT_TRUE(WaveSounding());
  const int voicePeak = Pull(50).peak;
  g.Input().SetSkipping(1);
  SoundEffect(0);
  EXPECT_NEAR(Pull(50).peak, voicePeak, voicePeak / 10) << "still the voice";
  g.Input().SetSkipping(0);
  SoundEffect(0);
  EXPECT_LT(Pull(50).peak, voicePeak / 3) << "the quiet door sound cut the voice off";
  SoundEffect(7);  // no such effect: nothing plays
  EXPECT_FALSE(WaveSounding());
}

TEST_F(SoundSystemTest, SystemSoundsCutTheVoiceOnBothRoutes) {
  for (int directSound : {0, 1}) {
    SCOPED_TRACE(directSound);
    systemFile.SetInt(CSystemFile::kDirectSound, directSound);
    CEngine& g = Make();
    g.Sound().PlayVoice("ha0001");
    g.Sound().PlaySystemSoundMapped(4);  // "sys\pon"
    // The voice lasts two seconds, the system sound a tenth of one: after 200 ms all is quiet.
    Pull(200);
    EXPECT_EQ(Pull(50).peak, 0);
    if (directSound) {
      EXPECT_EQ(g.Sound().Device()->Centibels(), CSoundDevice::LevelToCentibels(80));
      int left = 0, right = 0;
      AudioOutput().Mixer().GetLineValues(CSoftMixer::kLineWave, left, right);
      EXPECT_EQ(left, 39321) << "the wave line is set to 60 once at start";
    }
    g.Sound().PlayBattleSound(9);  // no such sound: still quiet
    EXPECT_EQ(Pull(50).peak, 0);
    g.Sound().PlayBattleSound(5);  // counts as 2, "sys\miss"
    EXPECT_GT(Pull(50).peak, 0);
    game.reset();
  }
}

TEST_F(SoundSystemTest, SoundLevelsOfZeroPlayNothing) {
  systemFile.SetInt(CSystemFile::kWaveSoundLevel, 0);
  systemFile.SetInt(CSystemFile::kWaveVoiceLevel, 0);
  CEngine& g = Make();
  g.Sound().PlaySystemSound(0);
  SoundEffect(0);
  Voice("ri0001");
  g.Sound().PlayVoice("ri0001");
  EXPECT_FALSE(WaveSounding());
  EXPECT_STREQ(g.Modes().Backlog()->PendingVoice(), "ri0001");
  EXPECT_EQ(g.Sound().IsVoicePlaying(), 0);
}

TEST_F(SoundSystemTest, ALongOggSoundStartsAtOnceAndPlaysWholeOnBothRoutes) {
  // 8 s of the game's format: decoded at load only in part, the rest while it plays.
  data.Write("vaw/sys/long.vaw", Vaw('V', Sine(8 * 22050, 22050, 1, 300, 12000)));
  for (int directSound : {0, 1}) {
    SCOPED_TRACE(directSound);
    systemFile.SetInt(CSystemFile::kDirectSound, directSound);
    CEngine& g = Make();
    g.Sound().PlaySysFile("long");
    CSoftMixer& mixer = AudioOutput().Mixer();
    auto playing = [&] {
      bool any = mixer.IsWavePlaying();
      for (int slot = 0; slot < CSoftMixer::kBufferSlots; ++slot) any = any || mixer.IsSlotPlaying(slot);
      return any;
    };
    ASSERT_TRUE(playing());
    const SHeard first = Pull(50);
    EXPECT_GT(first.soundingFrames, AudioOutput().Rate() / 20 * 9 / 10) << "it starts at once";
    // Every frame sounds but for the few near the sine's zero crossings: a sound read with the
    // wrong channel count or cut at the part decoded at load falls far short.
    long sounding = first.soundingFrames;
    for (int ms = 50; playing() && ms < 60000; ms += 50) sounding += Pull(50).soundingFrames;
    EXPECT_FALSE(playing());
    EXPECT_GT(sounding, 8L * AudioOutput().Rate() * 95 / 100);
    EXPECT_LE(sounding, 8L * AudioOutput().Rate());
    game.reset();
  }
}
