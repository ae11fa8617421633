// The demo's data tree with one file damaged at a time, for every kind of file the game reads:
// truncated, bytes flipped, zeroed, swapped with another file of its kind, or a folder in its
// place. The real program plays through the demo headless (the first day, the effects scene, the
// town, a capture battle, and a saved game loaded back) and must neither crash, hang nor trip the
// sanitizers; it says what is wrong and carries on or stops with a message.
//
// By default each kind meets one damage (the damages taken in turn); ORVALLE_DAMAGE_ALL=1 tries
// every damage on every kind (tools/setup/damage-campaign).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/DemoInput.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

enum class EDamage { kTruncateThird, kTruncateToFew, kFlipBytes, kZero, kSwap, kFolder };
constexpr EDamage kDamages[] = {EDamage::kTruncateThird, EDamage::kTruncateToFew, EDamage::kFlipBytes,
                                EDamage::kZero,          EDamage::kSwap,          EDamage::kFolder};
const char* Name(EDamage d) {
  switch (d) {
    case EDamage::kTruncateThird: return "cut to a third";
    case EDamage::kTruncateToFew: return "cut to 7 bytes";
    case EDamage::kFlipBytes: return "bytes flipped";
    case EDamage::kZero: return "zeroed";
    case EDamage::kSwap: return "swapped";
    case EDamage::kFolder: return "a folder instead";
  }
  return "?";
}

// A file of each kind the game reads, with another of its kind to swap with. Paths starting
// "sav/" are in the save folder, the rest in the data tree.
struct SKind {
  const char* file;
  const char* partner;
};
constexpr SKind kKinds[] = {
    {"spt/sys.spt", "spt/town.spt"},
    {"spt/day01.spt", "spt/fx.spt"},
    {"spt/town.spt", "spt/day01.spt"},
    {"kvrdir/scene.dat", "kvrdir/bgmlist.txt"},
    {"kvrdir/project.txt", "kvrdir/scenevoice.txt"},
    {"kvrdir/var.txt", "kvrdir/charaname.txt"},
    {"kvrdir/command.txt", "kvrdir/function.txt"},
    {"kvrdir/bgmlist.txt", "kvrdir/selist.txt"},
    {"kvrdir/cglist01.txt", "kvrdir/cglist02.txt"},
    {"kvrdir/scenevoice.txt", "kvrdir/namecol.txt"},
    {"kvrdir/systemse.txt", "kvrdir/selist.txt"},
    {"init/PrintMessage.xtx", "init/SelectPlace.xtx"},
    {"init/SelectPlace.xtx", "init/Breeding.xtx"},
    {"dwq/bg/bg_garden.dwq", "dwq/chara_demo_jpeg.dwq"},
    {"dwq/sys/ta_btl_bt.dwq", "dwq/bg/bg0903.dwq"},
    {"dwq/sys/ta_btlchr03.dwq", "dwq/sys/ta_btlchr03d.dwq"},
    {"vaw/sys/ok.vaw", "bgm/day.mid"},
    {"cdvaw/ak.vpk", "cdvaw/ha.vpk"},
    {"cdvaw/ak.vtb", "cdvaw/ha.vtb"},
    {"bgm/day.mid", "bgm/title.mid"},
    {"cdda/track02.ogg", "cdda/track03.ogg"},
    {"sav/sysfile.org", "kvrdir/scene.dat"},
    {"sav/sysfile.sav", "sav/data1.sav"},
    {"sav/data1.sav", "sav/sysfile.sav"},
};

std::string ReadAll(const fs::path& p) { return child::ReadAll(p.string()); }

void WriteAll(const fs::path& p, const std::string& bytes) {
  fs::remove(p);
  std::ofstream(p, std::ios::binary) << bytes;
}

// A tree of links to the demo's files, with folders of its own so a file can be replaced.
void LinkTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(e.path(), from);
    if (e.is_directory())
      fs::create_directories(target);
    else
      fs::create_symlink(fs::absolute(e.path()), target);
  }
}

void Damage(const fs::path& file, const fs::path& partner, EDamage damage) {
  std::string bytes = ReadAll(file);
  switch (damage) {
    case EDamage::kTruncateThird: bytes.resize(bytes.size() / 3); break;
    case EDamage::kTruncateToFew: bytes.resize(std::min<size_t>(bytes.size(), 7)); break;
    case EDamage::kFlipBytes:
      for (size_t i = 3; i < bytes.size(); i += 61) bytes[i] = static_cast<char>(bytes[i] ^ 0xa5);
      break;
    case EDamage::kZero: bytes.assign(bytes.size(), '\0'); break;
    case EDamage::kSwap: {
      const std::string other = ReadAll(partner);
      WriteAll(partner, bytes);
      bytes = other;
      break;
    }
    case EDamage::kFolder:
      fs::remove(file);
      fs::create_directories(file / "inside");
      return;
  }
  WriteAll(file, bytes);
}

constexpr int kFrames = 860;

class DamagedTreeTest : public ::testing::Test {
 protected:
  std::vector<std::string> Program(const fs::path& data, const fs::path& saves) const {
    return {ORVALLE_PROGRAM, "--headless", "--mute", "--data", data.string(), "--save-dir", saves.string(),
            "--seed", "1", "--new-game", "--frames", std::to_string(kFrames), "--input", input.string(),
            "--quick-load", "830:1"};
  }
  void SetUp() override {
    std::ofstream(input) << demo_input::RiverCapture();
    // Good saves to damage: a slot and the system file from a clean run.
    fs::create_directories(goodSaves);
    std::vector<std::string> args = Program(ORVALLE_DEMO_DATA, goodSaves);
    args.resize(args.size() - 2);
    args.push_back("--quick-save");
    args.push_back("590:1");  // on the first town map
    const std::string err = dir / "err.txt";
    const child::SEnd end = child::Wait(child::Spawn(args, dir / "out.txt", err), std::chrono::seconds(300));
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << child::ReadAll(err);
    ASSERT_TRUE(fs::exists(goodSaves / "data1.sav") && fs::exists(goodSaves / "sysfile.sav"));
  }

  TempDir dir;
  const fs::path input = dir / "input.txt";
  const fs::path goodSaves = dir / "good-saves";
};

TEST_F(DamagedTreeTest, NoDamagedFileCrashesOrHangsTheProgram) {
  const bool all = std::getenv("ORVALLE_DAMAGE_ALL") && *std::getenv("ORVALLE_DAMAGE_ALL") == '1';
  int tried = 0, refused = 0, step = 0;
  for (const SKind& kind : kKinds) {
    for (EDamage damage : kDamages) {
      // Without the campaign, each kind meets one damage, in turn.
      if (!all && damage != kDamages[step % std::size(kDamages)]) continue;
      SCOPED_TRACE(std::string(kind.file) + ": " + Name(damage));
      const fs::path tree = dir / "tree", saves = dir / "saves";
      fs::remove_all(tree);
      fs::remove_all(saves);
      LinkTree(ORVALLE_DEMO_DATA, tree);
      fs::copy(goodSaves, saves);
      auto where = [&](const char* rel) {
        const std::string r = rel;
        return r.rfind("sav/", 0) == 0 && r != "sav/sysfile.org" ? saves / r.substr(4) : tree / r;
      };
      ASSERT_TRUE(fs::exists(where(kind.file))) << "the demo has no " << kind.file;
      Damage(where(kind.file), where(kind.partner), damage);
      const std::string errPath = dir / "err.txt";
      const child::SEnd end =
          child::Wait(child::Spawn(Program(tree, saves), dir / "out.txt", errPath), std::chrono::seconds(240));
      const std::string err = child::ReadAll(errPath);
      ++tried;
      EXPECT_FALSE(end.hung) << "hung";
      EXPECT_TRUE(WIFEXITED(end.status)) << "killed by signal " << WTERMSIG(end.status) << "\n" << err;
      if (WIFEXITED(end.status)) {
        const int code = WEXITSTATUS(end.status);
        EXPECT_TRUE(code == 0 || code == 1 || code == 2) << "exit code " << code << "\n" << err;
        refused += code != 0;
      }
      EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
      EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    }
    ++step;
  }
  std::printf("damaged trees: %d tried, %d refused to start with a message, none crashed or hung\n", tried, refused);
}

}  // namespace
