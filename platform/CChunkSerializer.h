#pragma once
// Reads or writes the fields of one chunk of a saved file at their fixed byte offsets. The same
// code path both saves and loads a service's state: each field is named once, so saving and
// loading cannot drift apart. Integers are little-endian; fields that would reach past the chunk
// are left alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Endian.h"

class CChunkSerializer {
 public:
  static CChunkSerializer ForSaving(std::uint8_t* chunk, std::size_t size) { return {chunk, nullptr, size}; }
  static CChunkSerializer ForLoading(const std::uint8_t* chunk, std::size_t size) { return {nullptr, chunk, size}; }

  [[nodiscard]] bool IsLoading() const { return m_in != nullptr; }
  [[nodiscard]] bool IsSaving() const { return m_out != nullptr; }

  // A 32-bit integer, both ways.
  void Int(std::size_t offset, std::int32_t& value) {
    if (!Fits(offset, 4)) return;
    if (m_out)
      WriteLE32s(m_out + offset, value);
    else
      value = ReadLE32s(m_in + offset);
  }
  // A value that is only written (loading derives it again).
  void Put(std::size_t offset, std::int32_t value) {
    if (m_out && Fits(offset, 4)) WriteLE32s(m_out + offset, value);
  }
  // The integer at offset in either direction (0 outside the chunk).
  [[nodiscard]] std::int32_t Get(std::size_t offset) const {
    if (!Fits(offset, 4)) return 0;
    return ReadLE32s(m_out ? m_out + offset : m_in + offset);
  }
  // A zero-terminated text in a cell of `room` bytes. Saving keeps at most room - 2 bytes and
  // clears the rest of the cell; loading copies what fits into text (textRoom bytes) and always
  // terminates it.
  void Text(std::size_t offset, std::size_t room, char* text, std::size_t textRoom) {
    if (!Fits(offset, room) || room < 2 || textRoom == 0) return;
    if (m_out) {
      std::memset(m_out + offset, 0, room);
      const std::size_t n = strnlen(text, textRoom);
      std::memcpy(m_out + offset, text, n < room - 2 ? n : room - 2);
      return;
    }
    const char* cell = reinterpret_cast<const char*>(m_in + offset);
    const std::size_t n = strnlen(cell, room);
    const std::size_t kept = n < textRoom - 1 ? n : textRoom - 1;
    std::memcpy(text, cell, kept);
    text[kept] = '\0';
  }
  // Raw bytes, both ways.
  void Bytes(std::size_t offset, std::uint8_t* data, std::size_t size) {
    if (!Fits(offset, size)) return;
    if (m_out)
      std::memcpy(m_out + offset, data, size);
    else
      std::memcpy(data, m_in + offset, size);
  }
  // The chunk's bytes from offset, for parts that have their own reader and writer.
  [[nodiscard]] std::uint8_t* SaveArea(std::size_t offset, std::size_t size) const {
    return m_out && Fits(offset, size) ? m_out + offset : nullptr;
  }
  [[nodiscard]] const std::uint8_t* LoadArea(std::size_t offset, std::size_t size) const {
    return m_in && Fits(offset, size) ? m_in + offset : nullptr;
  }

 private:
  CChunkSerializer(std::uint8_t* out, const std::uint8_t* in, std::size_t size) : m_out(out), m_in(in), m_size(size) {}
  [[nodiscard]] bool Fits(std::size_t offset, std::size_t bytes) const {
    return (m_out || m_in) && offset <= m_size && bytes <= m_size - offset;
  }

  std::uint8_t* m_out;
  const std::uint8_t* m_in;
  std::size_t m_size;
};
