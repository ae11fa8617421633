// A monkey at the controls: seeded random clicks everywhere, right clicks, the wheel and keys
// (F5, Shift, Ctrl, the menu letters, arrows, Enter, Escape), with quick saves and loads mixed
// in, through every screen the demo reaches. The program must neither crash, hang nor leak (under
// the sanitizers), and its memory must settle.
//
// ORVALLE_SOAK_FRAMES sets the length (CI runs a short soak; tools/setup/soak a long one) and
// ORVALLE_SOAK_SEED the input's seed, printed so a failing soak can be replayed. With
// ORVALLE_SOAK_AUDIO=1 the sound is mixed and captured instead of muted, so every sound the
// monkey sets off goes through the mixer (tools/setup/tsan runs it so).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Resident memory of a running process in KiB, 0 when it is gone.
long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::string MonkeyInput(int frames, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const char* const kKeys[] = {"enter", "space", "escape", "s", "l", "c", "m", "o", "f5", "up",
                                      "down", "left", "right", "pageup", "pagedown", "backspace", "a", "h"};
  std::ostringstream in;
  bool shift = false, ctrl = false;
  for (int frame = 30; frame < frames; ++frame) {
    const int r = pick(100);
    if (r < 28) {
      int x = pick(800), y = pick(600);
      // The title's last entry ends the program; the monkey stays clear of it.
      if (x >= 550 && y >= 470 && y < 530) y -= 200;
      in << frame << " move " << x << ' ' << y << '\n'
         << frame << " click " << x << ' ' << y << (r < 25 ? "" : " right") << '\n';
    } else if (r < 31) {
      in << frame << " wheel " << (pick(2) ? 120 : -120) << '\n';
    } else if (r < 36) {
      in << frame << " key " << kKeys[pick(static_cast<int>(std::size(kKeys)))] << '\n';
    } else if (r < 37) {
      in << frame << (shift ? " keyup" : " keydown") << " shift\n";
      shift = !shift;
    } else if (r < 38) {
      in << frame << (ctrl ? " keyup" : " keydown") << " ctrl\n";
      ctrl = !ctrl;
    }
  }
  return in.str();
}

TEST(MonkeySoak, RandomInputThroughEveryScreenNeitherCrashesNorLeaks) {
  const int frames = child::EnvInt("ORVALLE_SOAK_FRAMES", 6000);
  const unsigned seed = static_cast<unsigned>(child::EnvInt("ORVALLE_SOAK_SEED", 1));
  std::printf("soak: %d frames, seed %u (ORVALLE_SOAK_SEED=%u replays it)\n", frames, seed, seed);
  TempDir dir;
  std::ofstream(dir / "input.txt") << MonkeyInput(frames, seed);
  std::vector<std::string> args = {ORVALLE_PROGRAM, "--headless", "--data", ORVALLE_DEMO_DATA,
                                   "--save-dir", dir / "sav", "--seed", "1", "--verbose", "--frames", std::to_string(frames),
                                   "--input", dir / "input.txt"};
  if (child::EnvInt("ORVALLE_SOAK_AUDIO", 0) != 0) {
    args.push_back("--audio-capture");
    args.push_back(dir / "sound.wav");
  } else {
    args.push_back("--mute");
  }
  // Quick saves into three slots and loads of them, all through the run.
  for (int frame = 400; frame < frames; frame += 450) {
    args.push_back("--quick-save");
    args.push_back(std::to_string(frame) + ":" + std::to_string(100 + frame / 450 % 3));
    if (frame + 1200 < frames) {
      args.push_back("--quick-load");
      args.push_back(std::to_string(frame + 1200) + ":" + std::to_string(100 + frame / 450 % 3));
    }
  }
  const std::string err = dir / "err.txt";
  const pid_t pid = child::Spawn(args, dir / "out.txt", err);
  ASSERT_GT(pid, 0);

  // Memory sampled as the run goes; a run far slower than a frame a few milliseconds is a hang.
  std::vector<long> rss;
  const auto limit = std::chrono::seconds(120 + frames / 20);
  const child::SEnd end = child::Wait(pid, limit, [&] {
    if (const long kib = ResidentKiB(pid)) rss.push_back(kib);
  });
  const int status = end.status;
  const bool hung = end.hung;
  const std::string text = child::ReadAll(err);
  ASSERT_FALSE(hung) << "still running after " << limit.count() << " s (seed " << seed << ")";
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << " (seed " << seed << ")\n" << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "seed " << seed << "\n" << text;
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << "seed " << seed << "\n" << text;
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << "seed " << seed << "\n" << text;
  EXPECT_EQ(text.find("cannot save"), std::string::npos) << text;

  // Which screens the monkey reached.
  std::set<int> screens;
  for (std::size_t at = text.find(" -> "); at != std::string::npos; at = text.find(" -> ", at + 4))
    if (at >= 5 && text.compare(text.rfind('\n', at) + 1, 14, "orvalle: mode ") == 0)
      screens.insert(std::atoi(text.c_str() + at + 4));
  std::string list;
  for (int mode : screens) list += " " + std::to_string(mode);
  std::printf("soak: %zu screens reached:%s\n", screens.size(), list.c_str());
  EXPECT_TRUE(screens.count(10) && screens.count(4)) << "the monkey never left the boot screens";

  if (rss.size() >= 10) {
    // After the first fifth of the run every picture and sound the demo has has been met once.
    const long settled = rss[rss.size() / 5], last = rss[rss.size() - 2];
    std::printf("soak: resident memory %ld KiB after the first fifth, %ld KiB at the end\n", settled, last);
#if !defined(__SANITIZE_ADDRESS__)
    // Only meaningful for long runs, and not under the address sanitizer, whose quarantine grows.
    if (frames >= 20000) {
      EXPECT_LE(last, settled + settled / 10) << "memory grew by more than 10 %";
    }
#endif
  }
}

}  // namespace
