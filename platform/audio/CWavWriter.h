#pragma once
// Writes 16-bit PCM as a RIFF WAVE file: opened once, samples appended, the sizes in the header
// filled in when it is closed (the capture of a run, and the tools).
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/CFileHandle.h"

class CWavWriter {
 public:
  CWavWriter() = default;
  ~CWavWriter() { Close(); }
  CWavWriter(const CWavWriter&) = delete;
  CWavWriter& operator=(const CWavWriter&) = delete;

  bool Open(const std::string& hostPath, int channels, int rate);
  bool IsOpen() const { return m_file != nullptr; }
  void Write(const std::int16_t* samples, std::size_t count);
  void Close();
  std::uint32_t FramesWritten() const { return m_channels ? m_bytes / (2 * m_channels) : 0; }

  // The whole RIFF WAVE image of the samples in one go.
  static std::string Image(const std::int16_t* samples, std::size_t count, int channels, int rate);

 private:
  CFileHandle m_file;
  int m_channels = 0;
  std::uint32_t m_bytes = 0;
  int m_rateForClose = 0;
};
