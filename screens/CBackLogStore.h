#pragma once
// The backlog's lines: a ring of 256 slots holding the last lines of story text, each with its
// colour and, for the speaker line of a voiced message, the voice's name; and the page over it
// (the slot shown in the first row). The 257th line overwrites the oldest.
#include <cstdint>

class CBackLogStore {
 public:
  static constexpr int kSlots = 256;
  static constexpr int kTextBytes = 128;  // 126 bytes of text and two terminating zeros
  static constexpr int kMaxText = 126;
  static constexpr int kVoiceBytes = 16;
  static constexpr int kMaxVoice = 14;
  static constexpr int kMaxCount = kSlots - 1;
  // A page may not reach round the ring: the voice clearing ahead of the newest line would wipe it.
  static constexpr int kMaxPageLines = 64;

  explicit CBackLogStore(int pageLines = 15);

  // Rows per page, held to 1..kMaxPageLines.
  void SetPageLines(int lines);
  int PageLines() const { return m_pageLines; }

  // Empties the store and forgets every voice.
  void Clear();
  // Stores the text (cut to 126 bytes) with its colour as the newest line; the voices of the slots
  // a page ahead are cleared, so a slot never keeps the voice of a line that was overwritten.
  void AddLine(const char* text, int red, int green, int blue);
  // The voice (cut to 14 bytes) of the next line to be added; the slots after it lose theirs.
  // nullptr only clears that slot.
  void SetVoice(const char* name);
  // Colour of the line `back` lines from the newest (1 = the newest). Lines not stored are left.
  void RecolourLine(int back, int red, int green, int blue);

  int Count() const { return m_count; }
  int Next() const { return m_next; }
  int Top() const { return m_top; }
  static int Wrap(int slot) { return slot & (kSlots - 1); }
  const char* Text(int slot) const { return m_text[Wrap(slot)]; }
  std::uint32_t Colour(int slot) const { return m_colour[Wrap(slot)]; }
  const char* Voice(int slot) const { return m_voice[Wrap(slot)]; }
  bool HasVoice(int slot) const { return m_voice[Wrap(slot)][0] != '\0'; }

  // --- The page ---
  // Rows shown: all lines while they fit on a page, otherwise a full page.
  int ShownRows() const { return m_count < m_pageLines ? m_count : m_pageLines; }
  int SlotOfRow(int row) const { return Wrap(m_top + row); }
  // The oldest line is not yet in the first row / the newest not yet in the last row.
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  // Moves the page by up to `lines` rows; true when it moved at all.
  bool ScrollUp(int lines);
  bool ScrollDown(int lines);
  // The page that ends with the newest line (the first page while all lines fit on one).
  void ShowLastPage();

 private:
  char m_text[kSlots][kTextBytes] = {};
  std::uint32_t m_colour[kSlots] = {};
  char m_voice[kSlots][kVoiceBytes] = {};
  int m_next = 0;
  int m_count = 0;
  int m_top = 0;
  int m_pageLines = 15;
};
