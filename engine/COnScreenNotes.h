#pragma once
// Short notes for the player ("Saved to ...", "Copied"): one line of text in a dark translucent box
// in the top left corner, shown for about two seconds of frame time and then gone. The note is
// drawn over the finished frame only for the presentation (and for test screenshots) and what it
// covered is put back at once, so the screens, which draw the back buffer incrementally, never
// see it; thumbnails and the F10 picture never show it either.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CTextPrinter;

class COnScreenNotes {
 public:
  static constexpr int kShowMs = 2000;
  static constexpr int kMargin = 8, kPadding = 6;
  static constexpr int kTextSize = 16;
  // The printer's lines hold 50 cells; a longer note is broken into lines of at most this many.
  static constexpr int kCellsPerLine = 48;

  explicit COnScreenNotes(CTextPrinter* printer) : m_printer(printer) {}

  // Shows the text (UTF-8) from the next frame on, in place of any note still showing.
  void Show(std::string utf8Text);
  [[nodiscard]] bool IsVisible() const { return m_remainingMs > 0; }
  // The note showing now (UTF-8); empty when none.
  [[nodiscard]] const std::string& Text() const { return m_text; }
  // Where the note is drawn (empty when none).
  [[nodiscard]] SRect Area() const { return m_rect; }

  // A frame began, elapsedMs after the previous one: a note whose time is up goes.
  void Advance(int elapsedMs);
  // Draws the note into the back buffer, keeping what it covers, when this frame presents any
  // of it (always with force); marks what changed since the last frame for presentation.
  void DrawOver(bool force = false);
  // Puts back what DrawOver covered.
  void Restore();

 private:
  void Layout();

  CTextPrinter* m_printer;
  std::string m_text;   // UTF-8
  std::string m_shown;                // the text in Shift-JIS
  std::vector<std::string> m_lines;  // what the printer draws, one line each
  int m_spacing = 0;
  int m_remainingMs = 0;
  SRect m_rect{};
  SRect m_erase{};        // an area the last note left, to be shown again without it
  bool m_changed = false;  // the note appeared or changed: present its area once
  std::vector<std::uint32_t> m_under;
  SRect m_covered{};  // what m_under holds; empty when nothing is drawn
};
