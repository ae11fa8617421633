#include "platform/CTextStream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
// A reader that goes away would otherwise end the program with SIGPIPE; with it ignored, the
// write fails with EPIPE and the line is dropped. Leaves a handler someone else set alone.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
}

bool IsPipe(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}
}  // namespace

CTextStream::CTextStream() = default;

CTextStream::~CTextStream() { Close(); }

void CTextStream::Notice(const std::string& text) {
  if (m_notice)
    m_notice(text);
  else
    std::fprintf(stderr, "orvalle: text out: %s\n", text.c_str());
}

bool CTextStream::Open(const std::string& path, std::string& error) {
  Close();
  m_path = path;
  m_dropped = 0;
  m_saidNoReader = m_saidBehind = false;
  if (path.empty()) {
    error = "no path given";
    return false;
  }
  if (path == "-") {
    m_kind = EKind::kStdout;
    m_fd = STDOUT_FILENO;
    m_pollFirst = IsPipe(m_fd);
    if (m_pollFirst) IgnoreBrokenPipes();
    return true;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    m_kind = EKind::kPipe;
    IgnoreBrokenPipes();
    OpenPipe();
    return true;
  }
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  m_kind = EKind::kFile;
  return true;
}

bool CTextStream::OpenPipe() {
  if (m_fd >= 0) return true;
  // Without a reader a non-blocking open fails at once (ENXIO) instead of waiting for one.
  m_fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  return m_fd >= 0;
}

void CTextStream::ClosePipe() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

void CTextStream::Close() {
  if (m_fd >= 0 && m_kind != EKind::kStdout) ::close(m_fd);
  m_fd = -1;
  m_kind = EKind::kNone;
  m_pollFirst = false;
}

bool CTextStream::Drop(bool& said, const std::string& why) {
  ++m_dropped;
  if (!said) {
    said = true;
    Notice(why);
  }
  return false;
}

bool CTextStream::WriteLine(std::string_view line) {
  if (m_kind == EKind::kNone) return false;
  if (m_kind == EKind::kPipe && !OpenPipe())
    return Drop(m_saidNoReader, "nobody reads " + m_path + "; lines are dropped until a reader opens it");
  std::string out(line);
  out += '\n';
  if (m_pollFirst) {
    pollfd p{m_fd, POLLOUT, 0};
    if (poll(&p, 1, 0) != 1 || !(p.revents & POLLOUT))
      return Drop(m_saidBehind, "the reader of standard output is behind; lines are dropped while it is");
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(m_fd, out.data() + done, out.size() - done);
    const int err = n < 0 ? errno : 0;
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (err == EINTR) continue;
    if (m_kind == EKind::kPipe && err == EPIPE) {
      // The reader went away; the next line looks for a new one.
      ClosePipe();
      return Drop(m_saidNoReader, "nobody reads " + m_path + "; lines are dropped until a reader opens it");
    }
    // A pipe takes a line shorter than its atomic size (4096 bytes) whole or not at all.
    if (err == EAGAIN)
      return Drop(m_saidBehind, "the reader of " + m_path + " is behind; lines are dropped while it is");
    ++m_dropped;
    Notice("cannot write " + m_path + ": " + (err ? std::strerror(err) : "nothing written") + "; text out stops");
    Close();
    return false;
  }
  return true;
}
