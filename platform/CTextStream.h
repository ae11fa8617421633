#pragma once
// Lines of text for another program to read: standard output ("-"), a file, or a named pipe.
// Every line goes out with its own write, so a reader sees it at once. Writing never holds the
// game up: a pipe is opened without blocking, and a line a pipe cannot take at once (nobody reads
// yet, the reader went away or lags behind) is dropped; each of these is said once.
#include <functional>
#include <string>
#include <string_view>

class CTextStream {
 public:
  using NoticeFn = std::function<void(const std::string&)>;

  CTextStream();
  ~CTextStream();
  CTextStream(const CTextStream&) = delete;
  CTextStream& operator=(const CTextStream&) = delete;

  // "-" is standard output; a named pipe is written while someone reads it; anything else is a
  // file, emptied first. False with the reason when the target can never take a line.
  bool Open(const std::string& path, std::string& error);
  void Close();
  [[nodiscard]] bool IsOpen() const { return m_kind != EKind::kNone; }
  // Writes the line and a newline; false when the line was dropped.
  bool WriteLine(std::string_view line);
  [[nodiscard]] long long Dropped() const { return m_dropped; }
  // Where the notices go (dropping, a reader that left); standard error when not set.
  void SetNoticeSink(NoticeFn sink) { m_notice = std::move(sink); }

 private:
  enum class EKind { kNone, kFile, kPipe, kStdout };
  bool OpenPipe();
  void ClosePipe();
  bool Drop(bool& said, const std::string& why);
  void Notice(const std::string& text);

  EKind m_kind = EKind::kNone;
  std::string m_path;
  int m_fd = -1;
  bool m_pollFirst = false;  // a pipe on standard output: write only what fits without waiting
  long long m_dropped = 0;
  bool m_saidNoReader = false, m_saidBehind = false;
  NoticeFn m_notice;
};
