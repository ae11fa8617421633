/*
 * Runs the message window as two kinds of state: a message being revealed or waited on, and a
 * timed wait of the script. SetText stores up to 13 lines, the first being the speaker, in fixed
 * buffers, sends each to the backlog and arms the automatic timer; SetWait switches to a timed
 * wait instead. Each frame Compute reads input and pacing and decides between finishing the
 * reveal, letting the script run on, hiding the window or leaving for another mode, and it sets
 * the character budget. Draw then spends that budget revealing the text lines in order and shows
 * the wait cursor once all is shown. Saved games come back through the line accessors and
 * RestoreMessage.
 */
#include "screens/CPrintMessageMode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CProblemList.h"
#include "save/CSettings.h"
#include "screens/CFramePacing.h"
#include "screens/CModeControl.h"
#include "screens/COverlayControl.h"
#include "screens/CSceneControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "screens/CTextLayout.h"

namespace {
constexpr int kModeSelf = kModePrintMessage;
constexpr ESetting kAuto = ESetting::kAutoMessage;
// Characters a line of the window shows: the whole cells the font's line of 640 pixels holds
// (25 of 24 pixels a pixel apart: 625 pixels), at most the 50 a line is laid out in.
constexpr int kAdvance = CPrintMessageMode::kTextSize + CPrintMessageMode::kTextSpacing;
constexpr int kShownCells = std::min(STextLine::kMaxCells, CFont::kCanvasWidth / kAdvance);

// The length of the character (or control code) at p, without passing the end.
std::size_t CharacterBytes(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  // '#' starts a three-byte control code; Shift-JIS lead bytes 0x81..0x9F and 0xE0 and above start
  // two-byte characters. strnlen stops at a zero byte, so a character cut at the end is not read
  // past it.
  const std::size_t n = c == '#' ? 3 : ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) ? 2 : 1;
  return strnlen(p, n);
}
}  // namespace

CPrintMessageMode::CPrintMessageMode(const SScreenServices& services)
    : CMode(services),
      m_story(*services.story),
      m_scene(*services.scene),
      m_overlays(*services.overlays),
      m_sound(*services.sound),
      m_pacing(*services.pacing),
      m_settings(*services.settings),
      m_printer(services.font) {
  m_modeNumber = kModeSelf;
  m_printer.SetNameSource(services.settings);
  // -1 marks a line whose length is unknown until the printer first reaches its end.
  std::fill(std::begin(m_lineLength), std::end(m_lineLength), -1);

  ReadSettings("PrintMessage", 64);
  GetInt(m_noVoiceWait, "noVoiceWait");
  int flag = 1;
  GetInt(flag, "nameColorChangeFlag");
  m_nameColourFlag = flag != 0;
  std::string colourFile = "kvrdir\\namecol.txt";
  GetString(colourFile, "nameColorFileName");
  if (m_nameColourFlag) {
    // Problems go to the shared list when there is one, otherwise to a local list that is dropped.
    CProblemList unreported;
    m_nameColours.Read(colourFile.c_str(), m_problems ? *m_problems : unreported);
  }
  int custom = 0;
  GetInt(custom, "customMessageSpeed");
  // Only a non-zero customMessageSpeed lets messageSpeed1..5 replace the five built-in budgets.
  if (custom) {
    for (int i = 0; i < 5; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "messageSpeed%d", i + 1);
      GetInt(m_speedTable[i], key);
    }
  }
}

// --- Messages from the script ------------------------------------------------------------------

void CPrintMessageMode::SetText(int id, const char* text) {
  // With a voice playing, the timer lasts the voice length divided by 50, plus AutoWaitFrames(10):
  // a length of 3000 gives 60 plus that extra. Without a voice it is the noVoiceWait setting.
  m_autoCountdown = m_sound.IsVoicePlaying() ? m_sound.VoiceLength() / 50 + m_settings.AutoWaitFrames(10)
                                             : m_settings.AutoWaitFrames(m_noVoiceWait);
  // Text arriving over a hidden window needs a full redraw to bring the frame back.
  if (m_windowHidden) CBackBuffer::RequestFullRedraw();
  // A low half of 0xFFFF means no message number; such a message is stored as -1, counts as read
  // and is never marked. The id is set before the loop because ReportCutLine reads it.
  m_messageId = (id & 0xFFFF) == 0xFFFF ? -1 : id;
  m_kind = kKindMessage;
  m_printing = true;
  m_nameDrawn = false;
  m_windowHidden = false;
  m_windowKind = kWindowMessage;
  m_lineCount = 0;
  m_lastDrawnLine = 0;
  std::fill(std::begin(m_revealed), std::end(m_revealed), 0);
  std::fill(std::begin(m_lineLength), std::end(m_lineLength), -1);

  // Lines end at CR (with the LF after it); the text ends at its first zero byte.
  const char* p = text ? text : "";
  for (;;) {
    // Lines past the 13th are dropped from both the window and the backlog.
    if (m_lineCount == kStoredLines) break;
    const char* end = p;
    while (*end && *end != '\r') ++end;
    char* line = m_lines[m_lineCount];
    // Text over 126 bytes is cut, and the two zero bytes still fit the 128-byte buffer.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - p), kMaxLineText);
    std::memcpy(line, p, n);
    line[n] = line[n + 1] = '\0';
    ReportCutLine(m_lineCount, static_cast<std::size_t>(end - p));
    const std::uint32_t colour = m_lineCount == 0 ? SpeakerColour() : CNameColorTable::kWhite;
    m_story.AddBacklogText(line, static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                     static_cast<int>(colour & 0xFF));
    ++m_lineCount;
    if (*end == '\0') break;
    p = end + 1;
    // An LF after the CR is skipped; a bare LF stays part of the line.
    if (*p == '\n') ++p;
  }
  // All stored lines stay in the backlog, but the window keeps only four: a text of 6 lines leaves
  // a count of 4.
  m_lineCount = std::min(m_lineCount, kShownLines);
}

std::uint32_t CPrintMessageMode::SpeakerColour() const {
  return m_nameColourFlag ? m_nameColours.Lookup(m_lines[0]) : CNameColorTable::kWhite;
}

int CPrintMessageMode::CellsOf(const char* text) const {
  CTextLayout::SNames names;
  names.surname = m_settings.PlayerName(0);
  names.givenName = m_settings.PlayerName(1);
  int widest = 0;
  // A line break code lays the text out as several lines; the widest one decides whether the
  // window cuts it.
  CTextLayout::Layout(text, 255, 255, 255, names, [&](const STextLine& line) { widest = std::max(widest, line.count); });
  return widest;
}

void CPrintMessageMode::ReportCutLine(int i, std::size_t sourceBytes) {
  const char* line = m_lines[i];
  const bool shown = i < kShownLines;
  // Backlog-only lines are never measured, so only their byte length can be reported.
  const int cells = shown ? CellsOf(line) : 0;
  const bool tooWide = cells > kShownCells, tooLong = sourceBytes > kMaxLineText;
  if (!tooWide && !tooLong) return;
  // A message without a number is told each time it is shown.
  if (m_messageId >= 0 && !m_reportedCuts.insert(static_cast<long long>(m_messageId) << 8 | i).second) return;

  char where[160];
  const char* script = m_messageId >= 0 ? m_story.ScriptName(m_messageId >> 16) : nullptr;
  // length marks where the message part is appended; without a script name the prefix is just
  // "message window: ".
  const int length = std::snprintf(where, sizeof where, "message window: %s%s", script ? script : "",
                                   script ? " " : "");
  if (m_messageId >= 0)
    std::snprintf(where + length, sizeof where - length, "message %d", m_messageId & 0xFFFF);
  else
    std::snprintf(where + length, sizeof where - length, "a message without a number");
  char which[48];
  if (i == 0)
    std::snprintf(which, sizeof which, "the speaker line");
  else
    std::snprintf(which, sizeof which, "text line %d%s", i, shown ? "" : " (backlog only)");

  std::string text;
  if (tooWide) {
    // The cut falls after the longest beginning of the line that still fits.
    std::size_t fits = 0;
    char prefix[kLineBytes] = {};
    // The prefix grows one character or control code at a time and is laid out again each time, so
    // name codes count by the text they put in.
    for (std::size_t at = 0; line[at];) {
      const std::size_t next = at + CharacterBytes(line + at);
      std::memcpy(prefix, line, next);
      prefix[next] = '\0';
      if (CellsOf(prefix) > kShownCells) break;
      fits = at = next;
    }
    char part[128];
    std::snprintf(part, sizeof part, "%d characters; the window shows %d (%d pixels) and cuts from character %d at byte %zu: \"",
                  cells, kShownCells, kShownCells * kAdvance, kShownCells + 1, fits);
    // The quoted text is the part the window leaves out.
    text = part + std::string(line + fits) + "\"";
  }
  if (tooLong) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%zu bytes, kept to %d", text.empty() ? "" : "; its ", sourceBytes, kMaxLineText);
    text += part;
  }
  DebugOutputf("%s, %s: %s", where, which, text.c_str());
}

void CPrintMessageMode::SetWait(int steps) {
  m_kind = kKindWait;
  m_waitCountdown = steps;
  // A wait of 0 ends in Compute's first frame: the countdown falls to -1 and the script runs on.
  if (steps == 0) m_scene.DrawMessageFrame(true);
}

void CPrintMessageMode::ShowWindow(int flag) {
  const bool hidden = flag == 0;
  if (hidden != m_windowHidden) CBackBuffer::RequestFullRedraw();
  m_windowHidden = hidden;
}

// --- Saved state ---------------------------------------------------------------------------

void CPrintMessageMode::SetLineCount(int count) { m_lineCount = std::clamp(count, 0, kShownLines); }

const char* CPrintMessageMode::GetLine(int i) const { return (i >= 0 && i < kLineBuffers) ? m_lines[i] : ""; }

void CPrintMessageMode::SetLine(int i, const char* text) {
  if (i < 0 || i >= kLineBuffers) return;
  // strnlen keeps at most 126 bytes, so longer text is cut and still ends with two zeros.
  const std::size_t n = text ? strnlen(text, kMaxLineText) : 0;
  std::memcpy(m_lines[i], text ? text : "", n);
  m_lines[i][n] = m_lines[i][n + 1] = '\0';
}

void CPrintMessageMode::RestoreMessage() {
  m_kind = kKindMessage;
  m_windowKind = kWindowMessage;
  m_printing = false;
  // The message counts as fully shown, so the next click advances instead of finishing a reveal.
  m_budget = kShowAll;
  m_windowHidden = false;
  // The lines go to the backlog again, up to the restored count, which SetLineCount keeps at four
  // or fewer.
  for (int i = 0; i < m_lineCount; ++i) {
    const std::uint32_t colour = i == 0 ? SpeakerColour() : CNameColorTable::kWhite;
    m_story.AddBacklogText(m_lines[i], static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                     static_cast<int>(colour & 0xFF));
  }
  std::fill(std::begin(m_revealed), std::end(m_revealed), 0);
  // Reset counts and unknown lengths make Draw lay out the restored lines again from their start.
  std::fill(std::begin(m_lineLength), std::end(m_lineLength), -1);
  m_nameDrawn = false;
}

// --- Per frame -----------------------------------------------------------------------------

void CPrintMessageMode::OnEnter() {
  // A setting outside 0..4 would index past the five-entry speed table.
  m_speedSetting = std::clamp(m_settings.Get(ESetting::kMessageSpeed), 0, 4);
  m_skip = m_skipBefore = false;
  m_clickTarget = -1;
}

bool CPrintMessageMode::AutoTimerFires() {
  // The timer counts only while a voice plays or the text is complete, otherwise it is rearmed.
  // From 3 it fires on the third call (3, 2, 1), and it keeps firing on later calls until rearmed.
  if (m_settings.Get(kAuto) && (m_sound.IsVoicePlaying() || !m_printing)) {
    const int before = m_autoCountdown--;
    return before <= 1;
  }
  m_autoCountdown = m_settings.AutoWaitFrames(m_noVoiceWait);
  return false;
}

bool CPrintMessageMode::IsCurrentMessageRead() {
  // A message without a number counts as read.
  return m_messageId < 0 || m_settings.IsMessageRead(m_messageId & 0xFFFF, m_messageId >> 16);
}

void CPrintMessageMode::MarkRead() {
  if (m_messageId >= 0) m_settings.MarkMessageRead(m_messageId & 0xFFFF, m_messageId >> 16);
}

void CPrintMessageMode::Advance() {
  m_sound.StopVoice();
  MarkRead();
  m_story.SetScriptRunning(true);
}

int CPrintMessageMode::OpenSystemMenu() {
  m_story.SetResumeMode(kModeSelf);
  m_scene.MakeThumbnail();
  // Every screen reachable from the system menu gets this mode as its way back.
  for (int n : {kModeSave, kModeLoad, kModeConfig, kModeSystemMenu}) m_modes->SetModeParam(n, kModeSelf);
  return kModeSystemMenu;
}

int CPrintMessageMode::Compute() {
  m_droppedSteps = 0;
  const int lag = m_pacing.Lag();
  // A lag of 50 or more gives one late step per 50, e.g. 130 gives 2, unless catching up is turned
  // off.
  m_lateSteps = (!m_settings.IsNoCatchUp() && lag >= 50) ? lag / 50 : 0;
  // The budget is how many characters Draw may reveal this frame, taken from the player's speed
  // setting.
  m_budget = m_speedTable[m_speedSetting];
  m_scene.UpdateEffects();
  // m_skipBefore lets the skip check below tell whether skipping was already on in the last frame.
  m_skipBefore = m_skip;
  m_skip = m_input->IsSkipping();
  m_skipUnread = m_settings.MaySkipUnread();
  m_replay = m_story.IsReplaying();

  const bool click = ButtonWentDown(0);
  const bool rightClick = ButtonWentDown(1);
  const bool rightHeld = m_input && m_input->IsHeld(1);
  const bool wheelUp = m_input && m_input->GetWheel() > 0;
  const bool enter = m_input->IsKeyPressed(EKey::kEnter);
  const bool space = m_input->IsKeyPressed(EKey::kSpace);

  // Any sign of the player ends automatic mode and skipping.
  if (click || rightHeld || wheelUp) {
    m_settings.Set(kAuto, 0);
    if (m_skip) {
      m_input->SetSkipping(false);
      m_skip = false;
    }
  }

  if (m_kind == kKindWait) {
    --m_waitCountdown;
    // Late steps catch the wait up; those it no longer needs are given back to the engine.
    const int late = m_lateSteps;
    // Example: the countdown is 2 after the decrement and there are 3 late steps: two steps use it
    // up, the third is dropped and the late steps fall to 2.
    for (int i = 0; i < late; ++i) {
      if (m_waitCountdown > 0) {
        --m_waitCountdown;
      } else {
        ++m_droppedSteps;
        --m_lateSteps;
      }
    }
    // Skip, a click or Enter finish the running effects and end the wait at once.
    if (m_skip || click || enter) {
      m_scene.FinishEffects();
      m_waitCountdown = 0;
    }
    if (m_waitCountdown <= 0) m_story.SetScriptRunning(true);
    return -1;
  }

  if (m_printing) {
    // Skipping finishes the reveal only of a read message, unless unread skipping is allowed; the
    // advance itself comes in a later frame.
    if (m_skip && (m_skipUnread || IsCurrentMessageRead())) {
      m_scene.FinishEffects();
      m_budget = kShowAll;
      m_printing = false;
      return -1;
    }
    if (click || enter) {
      m_scene.FinishEffects();
      m_settings.Set(kAuto, 0);
      m_budget = kShowAll;
      m_printing = false;
      return -1;
    }
    // With a voice the automatic timer runs while the text still appears.
    if (m_sound.IsVoicePlaying() && AutoTimerFires()) {
      const int x = m_input ? m_input->X() : -1, y = m_input ? m_input->Y() : -1;
      // While the pointer rests on the corner button a fired timer does not advance; the countdown
      // stays at or below 1, so it fires again in the next frame.
      const bool onButton = m_replay ? m_overlays.HitSceneButton(x, y) : m_overlays.HitMenuButton(x, y);
      if (!onButton) {
        m_budget = kShowAll;
        m_printing = false;
        Advance();
      }
    }
    return -1;
  }

  // While the window is hidden only a click, a right click or Space reacts, bringing the window
  // back.
  if (m_windowHidden) {
    if (click || rightClick || space) {
      m_settings.Set(kAuto, 0);
      ShowWindow(1);
    }
    return -1;
  }
  if (rightClick || space) {
    ShowWindow(0);
    return -1;
  }
  if (m_replay && m_input->IsKeyPressed(EKey::kEscape)) {
    // The keyboard's way out of a replayed scene: the scene-back button's.
    m_sound.PlaySystemSoundMapped(1);
    return kModeSelectScene;
  }
  // Wheel up opens the backlog with this mode as the screen it returns to.
  if (wheelUp) {
    m_sound.PlaySystemSoundMapped(2);
    m_modes->SetModeParam(kModeBackLog, kModeSelf);
    return kModeBackLog;
  }

  // The corner button under the pointer: 1 the scene-back button in a replay, 0 the menu button
  // otherwise, -1 none.
  m_clickTarget = -1;
  const int x = m_input ? m_input->X() : -1, y = m_input ? m_input->Y() : -1;
  if (m_replay) {
    if (m_overlays.HitSceneButton(x, y)) m_clickTarget = 1;
  } else if (m_overlays.HitMenuButton(x, y)) {
    m_clickTarget = 0;
  }

  const bool timer = AutoTimerFires();
  bool advance = timer;
  const bool byPlayer = click || enter;
  if (byPlayer) {
    // A click turns automatic mode off, unless the timer fired in the same frame.
    if (!timer) m_settings.Set(kAuto, 0);
    advance = true;
  }
  if (advance) {
    if (m_clickTarget < 0) {
      Advance();
      return -1;
    }
    if (byPlayer) {
      if (!m_replay) {
        m_sound.PlaySystemSoundMapped(0);
        return OpenSystemMenu();
      }
      m_sound.PlaySystemSoundMapped(1);
      return kModeSelectScene;
    }
    // Only the timer fired while the pointer rests on the button: the advance waits.
  }

  if (m_skip) {
    // Skip mode stops at an unread message, except in its first frame.
    const bool stop = m_skipBefore && !m_skipUnread && !IsCurrentMessageRead() && !AutoTimerFires();
    if (!stop) {
      MarkRead();
      m_story.SetScriptRunning(true);
      return -1;
    }
  }

  if (m_input->IsKeyPressed(EKey::kA)) m_settings.Set(kAuto, 1);
  // A replay offers no load, save, configuration or menu keys.
  if (m_replay) return -1;

  const bool load = m_input->IsKeyPressed(EKey::kL), save = m_input->IsKeyPressed(EKey::kS),
             config = m_input->IsKeyPressed(EKey::kC),
             menu = m_input->IsKeyPressed(EKey::kM) || m_input->IsKeyPressed(EKey::kO) ||
                    m_input->IsKeyPressed(EKey::kEscape);
  if (load || save || config || menu) {
    m_settings.Set(kAuto, 0);
    m_sound.PlaySystemSoundMapped(0);
  }
  if (load) {
    m_modes->SetModeParam(kModeLoad, kModeSelf);
    return kModeLoad;
  }
  if (save) {
    // Save records this mode as where to resume and takes the scene thumbnail before leaving.
    m_story.SetResumeMode(kModeSelf);
    m_scene.MakeThumbnail();
    m_modes->SetModeParam(kModeSave, kModeSelf);
    return kModeSave;
  }
  if (config) {
    m_modes->SetModeParam(kModeConfig, kModeSelf);
    return kModeConfig;
  }
  if (menu) return OpenSystemMenu();
  return -1;
}

void CPrintMessageMode::RequestCornerButton() {
  if (m_replay)
    m_overlays.SetSceneButtonRedraw(true);
  else
    m_overlays.SetMenuRedraw(true);
}

void CPrintMessageMode::Draw() {
  m_replay = m_story.IsReplaying();
  m_scene.DrawEffects(0);
  // Read after the pass below the window: a moving or animated layer makes this frame a full
  // redraw there, and the scene it repainted covers the window and its text.
  const bool full = CBackBuffer::IsFullRedraw();

  if (m_kind == kKindWait) {
    RequestCornerButton();
    m_scene.DrawMessageFrame(full);
    m_scene.DrawEffects(1);
    // Effects move one step per frame plus the late steps the wait did not drop.
    m_scene.AdvanceEffects(m_lateSteps + 1);
    return;
  }

  if (m_windowKind == kWindowMessage && !m_windowHidden) {
    m_scene.DrawMessageFrame(full);
    m_scene.DrawSpeakerMark(full && m_lineCount >= 1 && m_lines[0][0] != '\0');
    // The speaker line is drawn whole, once per message and again after each full redraw.
    if ((full || !m_nameDrawn) && m_lineCount >= 1) {
      // The speaker in the colour the backlog gives the same line.
      const std::uint32_t colour = SpeakerColour();
      m_printer.PrintLine(kTextX, kTextY, m_lines[0], kTextSize, static_cast<int>(colour >> 16 & 0xFF),
                          static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour & 0xFF), kTextSpacing, 20, 0);
      m_nameDrawn = true;
    }
    for (int i = 1; i < m_lineCount; ++i) {
      const int y = kTextY + kLineGap * i;
      // A fully revealed line of known length is printed again only on a full redraw.
      if (m_lineLength[i] >= 0 && m_revealed[i] >= m_lineLength[i]) {
        if (full) m_printer.PrintLine(kTextX, y, m_lines[i], kTextSize, 255, 255, 255, kTextSpacing, kLineGap, 0);
        continue;
      }
      // A full redraw wiped the partly shown line, so its revealed characters go back into the
      // budget and it prints again from the start: 5 revealed with a budget of 2 gives a budget of
      // 7 from 0.
      if (full) {
        m_budget += m_revealed[i];
        m_revealed[i] = 0;
      }
      if (m_budget <= 0) continue;
      const int r = m_printer.PrintRange(m_revealed[i], m_budget, kTextX, y, m_lines[i], kTextSize, 255, 255, 255,
                                         kTextSpacing, kLineGap, 0);
      // As used here, r of 0 means the budget ended at the line's end, a positive r is what
      // remains of the line, and a negative r is budget left over. Example: revealed 4, budget 6,
      // r -2 gives a length of 8 and a budget of 2 for the next line.
      if (r == 0) {
        m_revealed[i] = m_lineLength[i] = m_revealed[i] + m_budget;
        m_budget = 0;
      } else if (r > 0) {
        m_revealed[i] += m_budget;
        m_lineLength[i] = m_revealed[i] + r;
        m_budget = 0;
      } else {
        // The rest of the budget flows into the next line.
        m_revealed[i] = m_lineLength[i] = m_revealed[i] + m_budget + r;
        m_budget = -r;
      }
      m_lastDrawnLine = i;
      // The message is complete only once its last shown line is fully revealed.
      if (i == m_lineCount - 1 && m_revealed[i] >= m_lineLength[i]) {
        m_printing = false;
        break;
      }
    }
    // A message of only a speaker line has nothing to reveal.
    if (m_lineCount <= 1) m_printing = false;

    if (!m_printing) {
      // The wait cursor cycles through 20 frames once the whole message is shown.
      m_cursorFrame = (m_cursorFrame + 1) % 20;
      m_overlays.ShowWaitCursor(kCursorX, kCursorY, m_cursorFrame);
    }
    RequestCornerButton();
  }
  m_scene.DrawEffects(1);
  m_scene.AdvanceEffects(m_lateSteps + 1);
}
