/*
 * Writes 16-bit PCM as a RIFF WAVE file. Open writes a 44-byte header with zero sizes, Write
 * appends little-endian samples and counts their bytes, and Close rewrites the header with the
 * counted size. Image builds a whole file in memory in one step.
 */
#include "platform/audio/CWavWriter.h"

#include <cstring>
#include <vector>

#include "platform/Endian.h"

namespace {
// The RIFF size is 36 plus the data bytes. The byte rate is rate × channels × 2, so 44100 Hz
// stereo gives 176400 with a block align of 4.
void Header(std::uint8_t* h, int channels, int rate, std::uint32_t bytes) {
  std::memcpy(h, "RIFF", 4);
  WriteLE32(h + 4, 36 + bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  WriteLE32(h + 16, 16);
  WriteLE16(h + 20, 1);
  WriteLE16(h + 22, static_cast<std::uint16_t>(channels));
  WriteLE32(h + 24, static_cast<std::uint32_t>(rate));
  WriteLE32(h + 28, static_cast<std::uint32_t>(rate * channels * 2));
  WriteLE16(h + 32, static_cast<std::uint16_t>(channels * 2));
  WriteLE16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  WriteLE32(h + 40, bytes);
}
}  // namespace

bool CWavWriter::Open(const std::string& hostPath, int channels, int rate) {
  // Any file already open is finished first, so its header gets its real sizes.
  Close();
  m_file.reset(std::fopen(hostPath.c_str(), "wb"));
  if (!m_file) return false;
  m_channels = channels;
  m_bytes = 0;
  std::uint8_t h[44];
  Header(h, channels, rate, 0);
  std::fwrite(h, 1, sizeof h, m_file.get());
  // Close needs the rate to write the final header.
  m_rateForClose = rate;
  return true;
}

void CWavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!m_file || !samples || count == 0) return;
  std::vector<std::uint8_t> bytes(count * 2);
  // Samples are written little-endian whatever the host byte order.
  for (std::size_t i = 0; i < count; ++i) WriteLE16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
  std::fwrite(bytes.data(), 1, bytes.size(), m_file.get());
  m_bytes += static_cast<std::uint32_t>(count * 2);
}

void CWavWriter::Close() {
  if (!m_file) return;
  std::uint8_t h[44];
  Header(h, m_channels, m_rateForClose, m_bytes);
  // The header is rewritten in place at offset 0, over the placeholder written by Open.
  std::fseek(m_file.get(), 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, m_file.get());
  m_file.reset();
}

std::string CWavWriter::Image(const std::int16_t* samples, std::size_t count, int channels, int rate) {
  std::string out(44 + count * 2, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  Header(p, channels, rate, static_cast<std::uint32_t>(count * 2));
  for (std::size_t i = 0; i < count; ++i) WriteLE16(p + 44 + 2 * i, static_cast<std::uint16_t>(samples[i]));
  return out;
}
