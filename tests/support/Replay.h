#pragma once
// Runs the real program headless on the demo data and compares its screenshots with the golden
// pictures kept in tests/golden. ORVALLE_UPDATE_GOLDEN=1 writes the new pictures there instead.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CPngFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// The frame number of the first --trace line after frame `after` that holds the text (the "[N]"
// it starts with); -1 if none.
inline long long FrameOf(const std::string& trace, const std::string& text, long long after = -1) {
  for (std::size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) {
    const std::size_t open = trace.rfind('[', at);
    if (open == std::string::npos) return -1;
    const long long frame = std::stoll(trace.substr(open + 1));
    if (frame > after) return frame;
  }
  return -1;
}

struct SReplayResult {
  int exitCode = -1;
  std::string stderrText;
  std::string stdoutText;
};

class Replay {
 public:
  Replay() = default;
  // Input script lines (FRAME EVENT ARGS).
  Replay& Input(const std::string& lines) {
    input_ += lines;
    return *this;
  }
  Replay& Frames(long long n) {
    frames_ = n;
    return *this;
  }
  Replay& Shot(long long frame, const std::string& name) {
    shots_.emplace_back(frame, name);
    return *this;
  }
  Replay& Arg(const std::string& a) {
    extra_.push_back(a);
    return *this;
  }
  // Forgets input, screenshots and extra options, so the next run starts afresh in the same
  // folders (and so with the same saves).
  Replay& Reset() {
    input_.clear();
    shots_.clear();
    extra_.clear();
    return *this;
  }
  // Another game's data tree instead of the demo's.
  Replay& Data(const std::string& dataDir) {
    data_ = dataDir;
    return *this;
  }
  // Without --verbose, so that standard error holds only what a player would be told.
  Replay& Quiet() {
    verbose_ = false;
    return *this;
  }
  const TempDir& Dir() const { return dir_; }
  std::string SaveDir() const { return dir_ / "sav"; }
  std::string ShotPath(const std::string& name) const { return dir_ / (name + ".png"); }

  SReplayResult Run() {
    std::vector<std::string> args = {ORVALLE_PROGRAM, "--headless", "--data", data_, "--save-dir",
                                     SaveDir(), "--seed", "1", "--frames", std::to_string(frames_)};
    if (verbose_) args.push_back("--verbose");
    if (!input_.empty()) {
      std::ofstream(dir_ / "input.txt") << input_;
      args.push_back("--input");
      args.push_back(dir_ / "input.txt");
    }
    for (const auto& [frame, name] : shots_) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(frame) + ":" + ShotPath(name));
    }
    for (const auto& a : extra_) args.push_back(a);
    const std::string err = dir_ / "stderr.txt";
    const std::string out = dir_ / "stdout.txt";
    SReplayResult result;
    if (const pid_t pid = child::Spawn(args, out, err); pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.stderrText = child::ReadAll(err);
    result.stdoutText = child::ReadAll(out);
    return result;
  }

  // Compares a screenshot of this run with tests/golden/<golden>.png, pixel by pixel.
  ::testing::AssertionResult MatchesGolden(const std::string& shot, const std::string& golden) const {
    const std::string goldenPath = std::string(ORVALLE_SOURCE_DIR) + "/tests/golden/" + golden + ".png";
    const std::string actual = ShotPath(shot);
    if (const char* update = std::getenv("ORVALLE_UPDATE_GOLDEN"); update && *update == '1') {
      std::filesystem::copy_file(actual, goldenPath, std::filesystem::copy_options::overwrite_existing);
      return ::testing::AssertionSuccess() << "golden updated";
    }
    std::vector<std::uint32_t> a, b;
    std::vector<std::uint8_t> alphaA, alphaB;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    std::string error;
    if (!CPngFile::Read(actual, a, alphaA, wa, ha, &error))
      return ::testing::AssertionFailure() << "no screenshot " << actual << ": " << error;
    if (!CPngFile::Read(goldenPath, b, alphaB, wb, hb, &error))
      return ::testing::AssertionFailure() << "no golden picture " << goldenPath << ": " << error
                                           << " (run with ORVALLE_UPDATE_GOLDEN=1 to make it)";
    if (wa != wb || ha != hb) return ::testing::AssertionFailure() << "size " << wa << "x" << ha << " vs " << wb << "x" << hb;
    long long differing = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) {
        if (differing++ == 0) firstX = static_cast<int>(i % wa), firstY = static_cast<int>(i / wa);
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string kept = std::string(ORVALLE_BINARY_DIR) + "/failed-" + golden + ".png";
    std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << ".png, first at ("
                                         << firstX << ", " << firstY << "); this run's picture is " << kept;
  }

 private:
  TempDir dir_;
  std::string input_;
  long long frames_ = 1;
  std::string data_ = ORVALLE_DEMO_DATA;
  bool verbose_ = true;
  std::vector<std::pair<long long, std::string>> shots_;
  std::vector<std::string> extra_;
};
