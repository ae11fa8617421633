#pragma once
// The interpreter's record of script and expression errors: the last 16 messages as a ring.
// Nothing here is ever shown to the player; developers read it through the accessors.

class CScriptErrorLog {
 public:
  static constexpr int kEntries = 16;
  static constexpr int kEntryBytes = 256;
  static constexpr int kMaxCount = 15;

  CScriptErrorLog();

  // Copies a Shift-JIS message (cut to 255 bytes) into the ring.
  void Log(const char* text);
  void Logf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  bool HasError() const { return m_flag != 0; }
  int Count() const { return m_count; }           // stops at 15
  int RingPosition() const { return m_ring; }     // next entry to be written
  const char* Entry(int index) const;             // raw ring entry 0..15, "" outside
  // The n-th most recent message (0: the latest), or nullptr when fewer were logged.
  const char* Recent(int n) const;
  void Clear();

 private:
  int m_flag;
  int m_count;
  int m_ring;
  int m_written;  // all messages ever logged, for Recent
  char m_entries[kEntries][kEntryBytes];
};
