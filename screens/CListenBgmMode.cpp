/*
 * Music room. It reads file and title pairs, shows a scrolling list with the selection
 * highlighted, five transport buttons, a status line of track number and time, and a volume bar.
 * Each Compute works in a fixed order: it samples the playing piece, then handles back, the list
 * arrows, transport, and finally the bar and row clicks, and the first step that uses the frame
 * returns. Track lengths are cached lazily in m_lengths and cleared on each entry. m_state
 * (stopped, playing, paused) says what the room does, while m_current says which transport button
 * shows lit.
 */
#include "screens/CListenBgmMode.h"

#include <algorithm>
#include <cstring>

#include "config/CTextList.h"
#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CProblemList.h"
#include "save/CSettings.h"
#include "screens/CBackButton.h"
#include "screens/CMusicRoomControl.h"
#include "screens/CSoundControl.h"
#include "screens/CTextPrinter.h"
#include "screens/CKeyFocus.h"

namespace {
// The game's own pieces, minutes and seconds; a 0:00 piece counts as one second.
constexpr int kTable[CListenBgmMode::kTableLength][2] = {
    {1, 25}, {1, 11}, {1, 15}, {1, 11}, {1, 18}, {1, 17}, {1, 18}, {1, 15}, {1, 40}, {1, 30},
    {1, 27}, {1, 30}, {1, 52}, {2, 40}, {0, 7},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0}};

// sheetY is the row of the button's picture in the button sheet; every button is kButtonHeight
// tall.
struct SButtonPlace {
  int x, y, w, sheetY;
};
constexpr SButtonPlace kButtons[CListenBgmMode::kButtonCount] = {
    {66, 133, 72, 0}, {139, 133, 85, 29}, {225, 133, 72, 58}, {298, 133, 40, 87}, {339, 133, 42, 116}};
constexpr int kButtonHeight = 29;
// The lit look lies this far right of the normal one in the sheet.
constexpr int kLitOffset = 85;

constexpr int kRowX = 76, kRowY = 199, kRowStep = 26, kRowWidth = 294, kRowHeight = 27;
constexpr int kTitleCentre = 220, kTitleSize = 22, kTitleSpacing = 2;
constexpr int kNumberX = 162, kMinutesX = 276, kSecondsX = 334, kStatusY = 101;
constexpr int kDigitWidth = 16, kDigitHeight = 22, kFieldWidth = 36;
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
constexpr int kSampleFrames = 60;
// A MIDI piece is over a little before its full length.
constexpr int kMidiEndSlackMs = 5;

// Half-open test: a point at x+w or y+h is outside.
bool Inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }
}  // namespace

CListenBgmMode::CListenBgmMode(const SScreenServices& services)
    : CMode(services),
      m_sound(*services.sound),
      m_room(services.musicRoom),
      m_settings(*services.settings),
      m_printer(services.printer),
      m_backButton(services.backButton),
      m_digits(services.pictures ? services.pictures->Get("ta_bgm_num1") : nullptr, kDigitWidth, kDigitHeight, 2,
               kDigitWidth, false, true, false) {
  m_modeNumber = kModeListenBgm;
  // The layout is fixed; the file is read only so that a missing one is reported like any other.
  ReadSettings("ListenBGM", 32);
  CPicture* bar = nullptr;
  if (CSystemPictures* pictures = services.pictures) {
    m_highlight = pictures->Get("ta_bgm_selc");
    bar = pictures->Get("ta_opt_bar");
    m_arrows.Setup(pictures->Get("ta_bgm_cur1"), pictures->Get("ta_bgm_cur2"), 207, 182, 207, 412, 41, 20, true,
                   m_workPicture, false, 5);
  }
  m_volume.Setup(bar, 100, 53, 464, 338, 19, 0, 0, true, m_workPicture);
  ReadTrackList();
}

void CListenBgmMode::ReadTrackList() {
  // The local list gives Read somewhere to report problems when the screen has no list of its own.
  CProblemList local;
  CTextList list;
  list.Read("kvrdir\\bgmlist.txt", m_problems ? *m_problems : local);
  const int cells = list.Count();
  // Cells pair up as file then title, and count is cells / 2, so a trailing file without a title
  // is dropped: 7 cells give 3 tracks, and cell 6 is reported.
  if (cells % 2) DebugOutputf("music room: %s has no title; the room does without it", list.GetCell(cells - 1));
  int count = cells / 2;
  if (count > kMaxTracks) {
    DebugOutputf("music room: %d pieces listed, the first %d are shown", count, kMaxTracks);
    count = kMaxTracks;
  }
  for (int i = 0; i < count; ++i) m_tracks.push_back({list.GetCell(2 * i), list.GetCell(2 * i + 1)});
  // Zero marks a length not yet worked out; LengthMs fills each entry on first use.
  m_lengths.assign(m_tracks.size(), 0);
}

const char* CListenBgmMode::FileName(int track) const {
  return track >= 0 && track < TrackCount() ? m_tracks[static_cast<size_t>(track)].file.c_str() : nullptr;
}

const char* CListenBgmMode::Title(int track) const {
  return track >= 0 && track < TrackCount() ? m_tracks[static_cast<size_t>(track)].title.c_str() : nullptr;
}

int CListenBgmMode::ChooseLengthMs(int track, int realLengthMs) {
  // A real length is rounded up to whole seconds: 83 400 ms becomes 84 000.
  if (realLengthMs > 0) return static_cast<int>((static_cast<long long>(realLengthMs) + 999) / 1000 * 1000);
  // The table adds one second to its listed time: {1, 25} gives 60 000 + 25 000 + 1 000 = 86 000,
  // and a {0, 0} entry gives 1 000.
  if (track >= 0 && track < kTableLength) return kTable[track][0] * 60000 + kTable[track][1] * 1000 + 1000;
  return 1000;
}

int CListenBgmMode::LengthMs(int track) {
  if (track < 0 || track >= TrackCount()) return 1000;
  int& length = m_lengths[static_cast<size_t>(track)];
  // Every result of ChooseLengthMs is at least 1 000, so a zero in the cache always means not yet
  // asked; the room is queried at most once per track per visit.
  if (length == 0) length = ChooseLengthMs(track, m_room ? m_room->PieceLengthMs(track, FileName(track)) : 0);
  return length;
}

void CListenBgmMode::OnEnter() {
  if (m_workPicture) m_workPicture->Load("sys\\bgm_bg");
  if (m_workPicture2) m_workPicture2->Load("sys\\ta_bgm_bt");
  if (m_backButton) m_backButton->Reset();
  m_selected = m_top = 0;
  m_arrows.SetRange(TrackCount(), 0);
  m_arrows.Reset(0);
  m_frameCounter = 0;
  m_state = kStopped;
  m_playing = -1;
  m_elapsed = 0;
  m_highlightFrame = 0;
  m_leaving = false;
  m_blinkButton = -1;
  m_blinkCount = 0;
  m_current = kStop;
  // The setting may have changed since the last visit, and with it where lengths come from.
  std::fill(m_lengths.begin(), m_lengths.end(), 0);
  // The story's piece is forgotten too, or a level change below would start it again.
  if (m_room) m_room->StopPiece();
  m_sound.SetMusic(-1, 0, false);
  // A player who turned the music off still hears the room: it raises the line to 1, without
  // keeping it, so the settings hold the player's level whichever way the room is left (the
  // window closed from here included).
  m_savedVolume = m_sound.Volume(EVolume::kMusic);
  // For example, a saved level of 0 plays at 1, which is put to the room; a saved 70 stays 70 and
  // nothing is put.
  m_appliedVolume = std::max(m_savedVolume, 1);
  if (m_appliedVolume != m_savedVolume && m_room) m_room->PutMusicLevel(m_appliedVolume);
  m_volume.SetValue(m_appliedVolume);
  // -1 matches no look, so Draw repaints every transport button the next time it compares.
  std::fill(std::begin(m_drawnLook), std::end(m_drawnLook), -1);
  CBackBuffer::RequestFullRedraw();
}

void CListenBgmMode::Select(int track) {
  // An empty list clamps to 0. The window then scrolls just far enough to keep the selection
  // within the kRows visible rows.
  m_selected = std::clamp(track, 0, std::max(TrackCount() - 1, 0));
  if (m_selected < m_top) m_top = m_selected;
  if (m_selected > m_top + kRows - 1) m_top = m_selected - (kRows - 1);
  // The arrow group is reset to the selection so its position follows selections made by clicks
  // and transport.
  m_arrows.Reset(m_selected);
}

// Starting a piece resets the sampling counter and the elapsed time, lights play, and requests a
// full redraw so the list and status repaint.
void CListenBgmMode::Play() {
  if (TrackCount() == 0) return;
  if (m_room) m_room->PlayPieceOnce(m_selected, FileName(m_selected));
  m_playing = m_selected;
  m_frameCounter = 0;
  m_state = kPlaying;
  m_elapsed = 0;
  m_current = kPlay;
  CBackBuffer::RequestFullRedraw();
}

void CListenBgmMode::Stop() {
  m_current = kStop;
  if (m_room) m_room->StopPiece();
  m_playing = -1;
  m_state = kStopped;
}

int CListenBgmMode::Leave() {
  // The settings never changed; the line gets back the level the player had, 0 included.
  if (m_room) {
    m_room->PutMusicLevel(m_savedVolume);
    m_room->StopPiece();
  }
  m_sound.SetMusic(-1, 0, false);
  m_playing = -1;
  m_state = kStopped;
  return kModeExtras;
}

void CListenBgmMode::ButtonRect(int i, int& x, int& y, int& w, int& h) {
  const SButtonPlace& b = kButtons[std::clamp(i, 0, kButtonCount - 1)];
  x = b.x, y = b.y, w = b.w, h = kButtonHeight;
}

void CListenBgmMode::RowRect(int row, int& x, int& y, int& w, int& h) {
  x = kRowX, y = kRowY + kRowStep * row, w = kRowWidth, h = kRowHeight;
}

// Target ids: visible rows 0 and up, scroll arrows 100 and 101, transport buttons 10 to 14, the
// volume bar 20 (which Left and Right change through AdjustFocused), and back 200.
bool CListenBgmMode::ListFocusTargets(FocusTargets& out) {
  for (int row = 0; row < kRows && m_top + row < TrackCount(); ++row) {
    int x, y, w, h;
    RowRect(row, x, y, w, h);
    out.push_back(RectTarget(SRect{x, y, w, h}, row));
  }
  CKeyFocus::AddArrows(out, &m_arrows, 100);
  for (int i = 0; i < kButtonCount; ++i) {
    int x, y, w, h;
    ButtonRect(i, x, y, w, h);
    out.push_back(RectTarget(SRect{x, y, w, h}, 10 + i));
  }
  out.push_back(RectTarget(SRect{m_volume.X(), m_volume.Y(), m_volume.Width(), m_volume.Height()}, 20, false));
  CKeyFocus::AddBack(out, m_backButton, 200);
  return true;
}

bool CListenBgmMode::AdjustFocused(int id, int direction) {
  if (id != 20) return false;
  // The bar counts from 1: silence is the stop button's business.
  const int level = std::clamp(m_volume.GetValue() + direction * 10, 1, m_volume.Maximum());
  m_volume.SetValue(level);
  if (level != m_appliedVolume) {
    if (m_room) m_room->PutMusicLevel(level);
    m_appliedVolume = level;
  }
  return true;
}

// Returns -1 for no click, -2 on the click frame and while the button blinks, and the button's
// index when the blink ends. Its action therefore starts kBlinkFrames calls after the click.
int CListenBgmMode::PollTransport() {
  if (m_blinkButton >= 0) {
    if (--m_blinkCount > 0) return -2;
    m_current = m_blinkButton;
    m_blinkButton = -1;
    return m_current;
  }
  if (!ButtonWentDown(0)) return -1;
  for (int i = 0; i < kButtonCount; ++i) {
    int x, y, w, h;
    ButtonRect(i, x, y, w, h);
    if (!Inside(m_input->X(), m_input->Y(), x, y, w, h)) continue;
    // The current button is already what it would do.
    if (i == m_current) return -1;
    m_blinkButton = i;
    m_blinkCount = kBlinkFrames;
    return -2;
  }
  return -1;
}

int CListenBgmMode::Compute() {
  // 1. The position is read now and then; a piece plays once and ends by itself.
  if (++m_frameCounter >= kSampleFrames) {
    m_frameCounter = 0;
    if (m_state == kPlaying && m_room) {
      const int position = m_room->PiecePositionMs();
      // A negative position keeps the last known elapsed time.
      if (position >= 0) m_elapsed = position;
      const bool cd = m_settings.UsesCdMusic();
      const int end = LengthMs(m_playing) - (cd ? 0 : kMidiEndSlackMs);
      if (!m_room->IsPiecePlaying() || m_elapsed >= end) Stop();
    }
  }

  // 2. Back.
  if (m_backButton) {
    const ButtonResult r = m_backButton->Poll(m_input);
    // Once back is pressed, each frame waits for the activation and nothing below runs, so the
    // room can no longer be changed on the way out.
    if (m_leaving) return IsButtonActivation(r) ? Leave() : -1;
    if (IsButtonPress(r)) {
      m_sound.PlaySystemSoundMapped(1);
      m_leaving = true;
      return -1;
    }
  }

  // 3. The list arrows choose the selection.
  const ButtonResult arrows = m_arrows.Poll(m_input);
  if (IsButtonPress(arrows)) {
    m_sound.PlaySystemSoundMapped(2);
    return -1;
  }
  if (IsButtonActivation(arrows)) {
    Select(ButtonIndex(arrows));
    CBackBuffer::RequestFullRedraw();
    return -1;
  }
  // While an arrow button is still blinking, the frame ends here, so transport and rows wait for
  // it.
  if ((arrows & 0xFF000000u) == kButtonBlinking) return -1;

  // 4. Transport.
  const int button = PollTransport();
  switch (button) {
    case -1: break;
    case kPrevious:
    case kNext:
      // Select clamps at the ends, so Next on the last track replays that track, and Previous on
      // the first replays the first.
      Select(m_selected + (button == kNext ? 1 : -1));
      Play();
      return -1;
    case kPlay:
      // Play on a paused piece resumes it instead of starting it over.
      if (m_state == kPaused) {
        if (m_room) m_room->ResumePiece();
        m_state = kPlaying;
      } else {
        Play();
      }
      return -1;
    case kPause:
      if (m_state == kPlaying) {
        if (m_room) m_room->PausePiece();
        m_state = kPaused;
      } else if (m_state == kPaused) {
        if (m_room) m_room->ResumePiece();
        m_state = kPlaying;
        m_current = kPlay;
      } else {
        // Nothing to pause: the room stays stopped and shows it.
        m_current = kStop;
      }
      return -1;
    case kStop: Stop(); return -1;
    default: return -1;  // a press or a blink
  }

  // 5. Otherwise.
  if (m_state == kPlaying) m_highlightFrame = (m_highlightFrame + 1) % 8;
  const int value = m_volume.Poll(m_input);
  if (value >= 0) {
    // The bar may be dragged to 0, but the level applied never drops below 1.
    const int level = std::max(value, 1);
    if (level != m_appliedVolume) {
      if (m_room) m_room->PutMusicLevel(level);
      m_appliedVolume = level;
    }
  }
  // Once let go, a bar dragged to 0 shows the 1 it counts as.
  if (!m_volume.IsDragging() && m_volume.GetValue() == 0) m_volume.SetValue(1);
  // A click on a row starts its track unless the row is empty or already selected; a drag on the
  // bar takes no row clicks.
  if (ButtonWentDown(0) && !m_volume.IsDragging()) {
    for (int row = 0; row < kRows; ++row) {
      int x, y, w, h;
      RowRect(row, x, y, w, h);
      if (!Inside(m_input->X(), m_input->Y(), x, y, w, h)) continue;
      const int track = m_top + row;
      if (track >= TrackCount() || track == m_selected) break;
      Select(track);
      Play();
      break;
    }
  }
  return -1;
}

// --- Drawing ---------------------------------------------------------------------------------------

int CListenBgmMode::ShownTrackNumber() const { return (m_state != kStopped && m_playing >= 0 ? m_playing : m_selected) + 1; }

int CListenBgmMode::ShownSeconds() {
  // Playing or paused shows the time left, else the selected track's full length: length 86 000
  // with 30 000 elapsed shows 56 seconds.
  if (m_state != kStopped && m_playing >= 0) return std::max(LengthMs(m_playing) - m_elapsed, 0) / 1000;
  return LengthMs(m_selected) / 1000;
}

bool CListenBgmMode::IsLit(int i) const {
  // A clicked button is lit on odd blink counts, so it flashes until its action starts.
  if (i == m_blinkButton) return (m_blinkCount & 1) != 0;
  if (i != m_current) return false;
  // A paused piece: the pause button flashes.
  if (i == kPause && m_state == kPaused) return (m_frameCounter & 4) != 0;
  return true;
}

void CListenBgmMode::ClearFromBackground(int x, int y, int w, int h) {
  if (m_workPicture) m_workPicture->Draw(x, y, x, y, w, h, 0);
  CBackBuffer::AddDirtyRect(x, y, w, h);
}

void CListenBgmMode::DrawRow(int row) {
  int x, y, w, h;
  RowRect(row, x, y, w, h);
  ClearFromBackground(x, y, w, h);
  const int track = m_top + row;
  if (track < 0 || track >= TrackCount()) return;
  // The highlight's frame is a band kRowHeight tall, picked by m_highlightFrame.
  if (track == m_selected && m_highlight) m_highlight->Draw(x, y, 0, kRowHeight * m_highlightFrame, w, h, 1);
  if (!m_printer) return;
  const std::string& title = m_tracks[static_cast<size_t>(track)].title;
  // The title's size is halved and each half counts 12 pixels to the left of kTitleCentre: a
  // 10-byte title starts at 220 − 60 = 160.
  const int characters = static_cast<int>(title.size() / 2);
  m_printer->PrintLine(kTitleCentre - 12 * characters, y, title.c_str(), kTitleSize, 255, 255, 255, kTitleSpacing, -1, 0);
}

void CListenBgmMode::DrawTransport(int i) {
  int x, y, w, h;
  ButtonRect(i, x, y, w, h);
  ClearFromBackground(x, y, w, h);
  const bool lit = IsLit(i);
  if (m_workPicture2) m_workPicture2->Draw(x, y, lit ? kLitOffset : 0, kButtons[i].sheetY, w, h, 1);
  // Draw compares this record with IsLit to repaint only the buttons whose look changed.
  m_drawnLook[i] = lit ? 1 : 0;
}

void CListenBgmMode::DrawStatus() {
  // Capped at 99:59, the most the two minute cells can show.
  const int seconds = std::min(ShownSeconds(), 99 * 60 + 59);
  ClearFromBackground(kNumberX, kStatusY, kFieldWidth, kDigitHeight);
  // Kept below 100 because the field has two cells.
  m_digits.PrintNumber(kNumberX, kStatusY, ShownTrackNumber() % 100);
  ClearFromBackground(kMinutesX, kStatusY, kFieldWidth, kDigitHeight);
  m_digits.PrintNumber(kMinutesX, kStatusY, seconds / 60);
  ClearFromBackground(kSecondsX, kStatusY, kFieldWidth, kDigitHeight);
  // Seconds always show both digits ("1:05").
  m_digits.PrintNumber(kSecondsX, kStatusY, seconds % 60 / 10, 1);
  m_digits.PrintNumber(kSecondsX + kDigitWidth, kStatusY, seconds % 10, 1);
}

void CListenBgmMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full) {
    if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
    for (int row = 0; row < kRows; ++row) DrawRow(row);
  } else if (m_selected >= m_top && m_selected < m_top + kRows) {
    DrawRow(m_selected - m_top);
  }
  DrawStatus();
  if (m_backButton) {
    if (m_workPicture) m_workPicture->Draw(kBackX, kBackY, kBackX, kBackY, kBackWidth, kBackHeight, 0);
    m_backButton->Draw(true);
  }
  for (int i = 0; i < kButtonCount; ++i)
    if (full || m_drawnLook[i] != (IsLit(i) ? 1 : 0)) DrawTransport(i);
  // The arrows and the bar are told whether the whole screen was repainted, so they can redraw
  // themselves in full.
  m_arrows.Draw(full);
  m_volume.Draw(full);
}
