// The real program, headless, saving into four slots and the system file over and over, killed
// with SIGKILL at random moments. After every kill each file on disk is a whole save (the previous
// one or the new one, never older and never damaged), and the next start clears what a kill left
// half written and loads every slot.
//
// ORVALLE_KILLS sets the number of kills (CI runs a short loop; tools/setup/kill-campaign a long
// one) and ORVALLE_KILL_SEED the seed of the kill moments, printed so a failure can be replayed.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "save/CSaveData.h"
#include "save/CSystemFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kSlots = 4;

int Temporaries(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".tmp") ++n;
  return n;
}

class KillLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    std::filesystem::create_directories(saves);
    CDataPaths::SetSaveRoot(saves);
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetSaveRoot("sav");
  }
  std::vector<std::string> Program(int frames) const {
    return {ORVALLE_PROGRAM, "--headless", "--mute", "--data", ORVALLE_DEMO_DATA, "--save-dir", saves, "--seed", "1",
            "--new-game", "--verbose", "--frames", std::to_string(frames)};
  }
  // Every save on disk must be whole, and never older than one seen before.
  void CheckSaves(int kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    for (int slot = 0; slot < kSlots; ++slot) {
      const std::string path = saves + "/data" + std::to_string(slot) + ".sav";
      if (!std::filesystem::exists(path)) continue;
      EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(CSaveData::kFileSize)) << path;
      CSaveData data;
      ASSERT_TRUE(data.ReadSlotHeader(slot)) << path << ": " << data.LastError();
      EXPECT_FALSE(data.IsDamaged());
      const int count = data.StateInt(CSaveData::kAlwaysOne);
      EXPECT_GE(count, slotCounts[slot]) << path << " went back to an older save";
      slotCounts[slot] = count;
    }
    if (std::filesystem::exists(saves + "/sysfile.sav")) {
      CSystemFile file;
      CProblemList problems;
      ASSERT_TRUE(file.Load(problems));
      EXPECT_TRUE(problems.IsEmpty()) << "the system file was damaged";
      const int count = file.GetInt(CSystemFile::kSaveCount);
      EXPECT_GE(count, systemCount) << "the system file went back to an older save";
      systemCount = count;
    }
  }

  CNullPlatform platform;
  TempDir dir;
  const std::string saves = dir / "sav";
  std::map<int, int> slotCounts;
  int systemCount = 0;
};

TEST_F(KillLoopTest, SavesSurviveSigkillAtRandomMomentsAndTheNextStartLoadsThem) {
  const int kills = child::EnvInt("ORVALLE_KILLS", 12);
  const int seed = child::EnvInt("ORVALLE_KILL_SEED", 1);
  std::printf("kill loop: %d kills, seed %d (ORVALLE_KILL_SEED=%d replays it)\n", kills, seed, seed);
  std::mt19937 rng(static_cast<unsigned>(seed));
  // A slot save every third frame, round the four slots, each followed by the system file.
  std::vector<std::string> args = Program(100000);
  for (int frame = 10; frame < 6000; frame += 3) {
    args.push_back("--quick-save");
    args.push_back(std::to_string(frame) + ":" + std::to_string(frame / 3 % kSlots));
  }
  const std::string out = dir / "out.txt", err = dir / "err.txt";
  int midWrite = 0, cleared = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    const int leftBefore = Temporaries(saves);
    const pid_t pid = child::Spawn(args, out, err);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(150, 1500)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      ADD_FAILURE() << "the program ended before the kill: " << child::ReadAll(err);
      break;
    }
    if (leftBefore > 0 && child::ReadAll(err).find("removed") != std::string::npos) ++cleared;
    midWrite += Temporaries(saves) > 0;
    CheckSaves(kill);
    if (HasFailure()) {
      std::printf("kill loop: failed at kill %d with seed %d\n", kill, seed);
      return;
    }
  }
  std::printf("kill loop: %d kills survived; %d landed in the middle of a write; %d leftovers cleared at the next start\n",
              kills, midWrite, cleared);

  // A start that is not killed: it clears what the last kill left and loads every slot.
  std::vector<std::string> last = Program(40 + 10 * kSlots);
  int saved = 0;
  for (int slot = 0; slot < kSlots; ++slot)
    if (std::filesystem::exists(saves + "/data" + std::to_string(slot) + ".sav")) {
      last.push_back("--quick-load");
      last.push_back(std::to_string(30 + 10 * slot) + ":" + std::to_string(slot));
      ++saved;
    }
  EXPECT_GT(saved, 0) << "no kill came late enough for a save";
  const pid_t pid = child::Spawn(last, out, err);
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << child::ReadAll(err);
  const std::string text = child::ReadAll(err);
  EXPECT_EQ(text.find("cannot load"), std::string::npos) << text;
  EXPECT_EQ(Temporaries(saves), 0);
}

}  // namespace
