// The settings as the game reads them from the system file: the numbered settings, and the
// volume levels, which belong to the route and music source chosen.
#include <gtest/gtest.h>

#include "save/CSettings.h"
#include "save/CSystemFile.h"

namespace {

TEST(Settings, SettingsAndVolumesFollowTheRoutes) {
  CSystemFile file;
  file.MakeDefaults();
  file.SetInt(CSystemFile::kCdMusic, 1);
  CSettings settings(&file);
  EXPECT_EQ(settings.Volume(EVolume::kMusic), 80);  // CD level, wave route
  EXPECT_EQ(settings.Volume(EVolume::kSound), 70);
  settings.Set(ESetting::kDirectSound, 1);
  settings.Set(ESetting::kCdMusic, 0);
  EXPECT_EQ(settings.Volume(EVolume::kMusic), 30);
  EXPECT_EQ(settings.Volume(EVolume::kVoice), 70);
  const int waveVoice = file.GetInt(CSystemFile::kWaveVoiceLevel);
  settings.StoreVolume(EVolume::kVoice, 45);
  EXPECT_EQ(file.GetInt(CSystemFile::kDsVoiceLevel), 45);
  EXPECT_EQ(file.GetInt(CSystemFile::kWaveVoiceLevel), waveVoice) << "the other route keeps its own";
  settings.StoreVolume(EVolume::kVoice, 300);
  EXPECT_EQ(settings.Volume(EVolume::kVoice), 100) << "levels are 0..100";
  EXPECT_EQ(settings.GetNumbered(7), 0);
  settings.SetNumbered(7, 1);
  settings.Set(ESetting::kMessageSpeed, 4);
  EXPECT_EQ(file.GetInt(CSystemFile::kMessageSpeed), 4);
}

// The pace is kept as an offset from the middle, so a system file that never had it (zero there)
// keeps the game's own timing; waits scale by 3, 2, 1, 1/2 and 1/4 and never reach zero.
TEST(Settings, TheAutomaticPaceScalesItsWaitsAndDefaultsToTheGamesOwn) {
  CSystemFile file;
  file.MakeDefaults();
  CSettings settings(&file);
  EXPECT_EQ(settings.AutoSpeed(), CSettings::kAutoSpeedMiddle);
  EXPECT_EQ(settings.AutoWaitFrames(20), 20);
  const struct {
    int speed, stored, wait20, wait1;
  } cases[] = {{0, -2, 60, 3}, {1, -1, 40, 2}, {2, 0, 20, 1}, {3, 1, 10, 1}, {4, 2, 5, 1}, {9, 2, 5, 1}, {-3, -2, 60, 3}};
  for (const auto& c : cases) {
    settings.SetAutoSpeed(c.speed);
    EXPECT_EQ(file.GetInt(CSystemFile::kAutoSpeed), c.stored) << c.speed;
    EXPECT_EQ(settings.AutoWaitFrames(20), c.wait20) << c.speed;
    EXPECT_EQ(settings.AutoWaitFrames(1), c.wait1) << c.speed;
  }
  file.SetInt(CSystemFile::kAutoSpeed, 1000);  // a damaged file
  EXPECT_EQ(settings.AutoSpeed(), CSettings::kAutoSpeedMax);
  EXPECT_EQ(settings.AutoWaitFrames(0), 0);
  EXPECT_EQ(CSettings(nullptr).AutoWaitFrames(20), 20);
}

TEST(Settings, WithoutASystemFileEverythingReadsAsOff) {
  CSettings settings(nullptr);
  settings.Set(ESetting::kAutoMessage, 1);
  EXPECT_EQ(settings.Get(ESetting::kAutoMessage), 0);
  EXPECT_EQ(settings.Volume(EVolume::kMusic), 0);
  EXPECT_TRUE(settings.IsCharacterVoiceOn(3));
  EXPECT_FALSE(settings.IsMessageRead(0, 0));
  EXPECT_FALSE(settings.SaveNamesAndSystemFile());
}

TEST(Settings, NamesAreKeptAndWrittenBack) {
  CSystemFile file;
  file.MakeDefaults();
  CSettings settings(&file);
  settings.SetNames("0123456789abcdefXYZ", "given");
  EXPECT_STREQ(settings.Surname(), "0123456789abcde") << "at most 15 bytes";
  EXPECT_STREQ(settings.PlayerName(1), "given");
  EXPECT_STREQ(file.GetText(CSystemFile::kSurname), "0123456789abcde");
}

}  // namespace
