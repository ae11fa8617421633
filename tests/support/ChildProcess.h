#pragma once
// Starting the real program from a test: its output into files, its end awaited (with a deadline
// for the tests that must catch a hang), and what it wrote read back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace child {

// Starts args[0] with the arguments, stdout and stderr into the files; -1 when it cannot start.
inline pid_t Spawn(std::vector<std::string> args, const std::string& out, const std::string& err) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct SEnd {
  int status = 0;     // as waitpid gives it
  bool hung = false;  // killed at the deadline
};

// Waits for the process; past the deadline it is killed and counted as hung. `whileRunning` is
// called every 50 ms until it ends.
inline SEnd Wait(pid_t pid, std::chrono::seconds deadline, const std::function<void()>& whileRunning = {}) {
  SEnd end;
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (::waitpid(pid, &end.status, WNOHANG) == 0) {
    if (whileRunning) whileRunning();
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &end.status, 0);
      end.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return end;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

}  // namespace child
