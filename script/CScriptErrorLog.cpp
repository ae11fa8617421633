/*
 * Keeps the last 16 messages in a ring of fixed 256-byte entries. Log copies each message into the
 * slot at m_ring and moves m_ring on, so the 17th message overwrites the first. m_count stops at
 * 15 while m_written keeps counting, and Recent uses it to refuse slots never written.
 */
#include "script/CScriptErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/CTextCodec.h"

CScriptErrorLog::CScriptErrorLog() { Clear(); }

void CScriptErrorLog::Clear() {
  m_flag = 0;
  m_count = 0;
  m_ring = 0;
  m_written = 0;
  std::memset(m_entries, 0, sizeof(m_entries));
}

void CScriptErrorLog::Log(const char* text) {
  if (!text) text = "";
  m_flag = 1;
  char* entry = m_entries[m_ring];
  std::size_t len = std::strlen(text);
  if (len > kEntryBytes - 1) {
    len = kEntryBytes - 1;
    // Never leave half of a two-byte character at the cut.
    std::size_t i = 0;
    while (i < len) i += IsSjisLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    // The walk passes len only when a two-byte character straddles the cut; that lead byte is
    // dropped as well.
    if (i > len) len -= 1;
  }
  std::memcpy(entry, text, len);
  entry[len] = '\0';
  if (m_count < kMaxCount) ++m_count;
  m_ring = (m_ring + 1) % kEntries;
  ++m_written;
}

void CScriptErrorLog::Logf(const char* format, ...) {
  // vsnprintf cuts the formatted text at 511 bytes, and Log then cuts it to 255.
  char buffer[kEntryBytes * 2];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  Log(buffer);
}

const char* CScriptErrorLog::Entry(int index) const {
  if (index < 0 || index >= kEntries) return "";
  return m_entries[index];
}

const char* CScriptErrorLog::Recent(int n) const {
  if (n < 0 || n >= kEntries || n >= m_written) return nullptr;
  // Steps back from the last slot written, wrapping: with m_ring 2 and n 3 the slot is (2 - 1 - 3)
  // mod 16 = 14.
  return m_entries[((m_ring - 1 - n) % kEntries + kEntries) % kEntries];
}
