// The CD drive played from a folder of tracks: the track names it knows, and the engine's CD
// operations on the mixer's clock (looping through the end notice, the last piece, pausing).
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/CSoundPlayer.h"
#include "platform/audio/CCdDrive.h"
#include "platform/audio/CWavWriter.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace audiotest;

namespace {
// A track of `ms` milliseconds as a small WAV file.
std::string Track(int ms) {
  const CPcmClip clip = Sine(8000 * ms / 1000, 8000, 1, 300);
  return CWavWriter::Image(clip.samples.data(), clip.samples.size(), 1, 8000);
}

class CdAudioTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AudioOutput().Mixer().Reset();
    systemFile.SetInt(CSystemFile::kCdMusic, 1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Sound().Tick();
  }
};
}  // namespace

TEST_F(CdAudioTest, TrackFilesOfEveryNamingAreFound) {
  for (const char* name : {"track02.ogg", "Track3.WAV", "track_04.wav", "TRACK_5.wav", "track1.wav", "tracks.wav",
                           "track100.wav", "track06.mp3", "readme.txt"})
    data.Write(std::string("cdda/") + name, Track(100));
  data.Write("cdda/track07.wav", Track(100));
  data.Write("cdda/track07.ogg", "not really Ogg");
  CCdDrive drive(AudioOutput().Mixer());
  ASSERT_NE(drive.Open(), 0);
  for (int track = 1; track <= 8; ++track) EXPECT_EQ(drive.HasTrack(track), (track >= 2 && track <= 5) || track == 7) << track;
  EXPECT_NE(drive.TrackPath(7).find(".ogg"), std::string::npos) << "Ogg first when a track has two files";
  EXPECT_EQ(drive.LastTrack(), 7);
  EXPECT_EQ(drive.Play(7, 0, false), CCdDrive::kBadTrack);
  EXPECT_EQ(drive.Play(1, 2, false), CCdDrive::kOutOfRange);
}

TEST_F(CdAudioTest, NoFolderOrNoSecondTrackIsNoDisc) {
  MakeGame();
  EXPECT_EQ(game->Sound().OpenCd(), 0);
  data.Write("cdda/track03.wav", Track(100));
  EXPECT_EQ(game->Sound().OpenCd(), 0);
  EXPECT_EQ(game->Sound().CdDevice(), 0);
  data.Write("cdda/track02.wav", Track(100));
  EXPECT_EQ(game->Sound().OpenCdAndRewind(), 1);
  EXPECT_NE(game->Sound().CdDevice(), 0);
  game->Sound().CloseCd();
  EXPECT_EQ(game->Sound().CdDevice(), 0);
}

TEST_F(CdAudioTest, ALoopingPieceStartsAgainAtItsEndAndAPieceOnceDoesNot) {
  data.Write("cdda/track02.wav", Track(400));
  data.Write("cdda/track03.wav", Track(2200));
  MakeGame();
  game->Sound().SetMusic(0, 0, 1);  // piece 0 is track 2, looping
  ASSERT_TRUE(game->Sound().IsCdPlaying());
  EXPECT_EQ(game->Sound().CdDrive()->PositionTmsf() & 0xFF, 2u);
  Frames(9);  // 450 ms: past the end of the track
  EXPECT_EQ(DeliverNotices(*game), 1);
  EXPECT_TRUE(game->Sound().CdDrive()->IsPlaying()) << "started again";
  EXPECT_GT(Pull(100).peak, 1000);

  // The last piece (track 3) has no track after it and still plays, to the end of the disc.
  game->Sound().SetMusic(1, 1, 1);
  EXPECT_TRUE(game->Sound().CdDrive()->IsPlaying());
  Frames(42);  // 2.1 s
  EXPECT_EQ(game->Sound().CdPosition(), 2);
  Frames(4);
  EXPECT_FALSE(game->Sound().CdDrive()->IsPlaying());
  EXPECT_EQ(DeliverNotices(*game), 0) << "a piece played once asks for no notice";
}

TEST_F(CdAudioTest, APausedLoopingPieceKeepsLoopingAfterResume) {
  data.Write("cdda/track02.wav", Track(500));
  data.Write("cdda/track03.wav", Track(500));
  MakeGame();
  game->Sound().SetMusic(0, 0, 1);
  Frames(4);
  game->Sound().PauseCd();
  Frames(10);
  EXPECT_EQ(Pull(50).peak, 0);
  EXPECT_EQ(DeliverNotices(*game), 0);
  game->Sound().ResumeCd();
  Frames(7);  // the remaining 300 ms and a little more
  EXPECT_EQ(DeliverNotices(*game), 1);
  EXPECT_TRUE(game->Sound().CdDrive()->IsPlaying());
}

TEST_F(CdAudioTest, TheSamePieceIsNotRestartedWithoutForce) {
  data.Write("cdda/track02.wav", Track(2000));
  MakeGame();
  game->Sound().SetMusic(0, 0, 0);
  Frames(20);
  EXPECT_EQ(game->Sound().PlayCdTrack(0, 0, 0), 0);
  EXPECT_EQ(game->Sound().CdPosition(), 1) << "still one second in";
  game->Sound().PlayCdTrack(0, 0, 1);
  EXPECT_EQ(game->Sound().CdPosition(), 0);
  game->Sound().StopCd();
  EXPECT_FALSE(game->Sound().IsCdPlaying());
  EXPECT_FALSE(game->Sound().CdDrive()->IsPlaying());
}

// A play to the end of the disc goes from track to track without the mixing thread touching a
// file: each next track is read on the main thread ahead of time, so even a file that goes away
// once the play has started still plays.
TEST_F(CdAudioTest, APlayOverSeveralTracksReadsTheNextOneAhead) {
  data.Write("cdda/track02.wav", Track(200));
  data.Write("cdda/track03.wav", Track(200));
  data.Write("cdda/track04.wav", Track(200));
  CCdDrive drive(AudioOutput().Mixer());
  ASSERT_NE(drive.Open(), 0);
  ASSERT_EQ(drive.Play(2, 0, false), CCdDrive::kOk);
  EXPECT_EQ(drive.PreparedTrack(), 3);
  std::filesystem::remove(data.path() + "/cdda/track03.wav");
  EXPECT_GT(Pull(250).peak, 1000);  // the mixer alone: into track 3
  EXPECT_EQ(drive.PositionTmsf() & 0xFF, 3u);
  EXPECT_TRUE(drive.IsPlaying());
  EXPECT_EQ(drive.PreparedTrack(), 0) << "track 4 is read by the main thread's upkeep, not by the mixer";
  AudioOutput().Tick();
  EXPECT_EQ(drive.PreparedTrack(), 4);
  // A play up to track 4 never reads it.
  ASSERT_EQ(drive.Play(2, 3, false), CCdDrive::kOk);
  EXPECT_EQ(drive.PreparedTrack(), 0);
}
