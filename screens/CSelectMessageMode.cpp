#include "screens/CSelectMessageMode.h"

#include <algorithm>
#include <cstring>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "screens/CModeControl.h"
#include "screens/COverlayControl.h"
#include "screens/CSceneControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "screens/CTextPrinter.h"

namespace {
constexpr int kSelf = kModeSelectMessage;
}  // namespace

CSelectMessageMode::CSelectMessageMode(const SScreenServices& services)
    : CMode(services),
      m_story(*services.story),
      m_scene(*services.scene),
      m_overlays(*services.overlays),
      m_sound(*services.sound),
      m_pictures(services.pictures),
      m_printer(services.printer) {
  m_modeNumber = kSelf;
  ReadSettings("SelectMessage", 32);
  GetInt(m_printX, "messagePrintX");
  GetInt(m_printY, "messagePrintY");
  GetInt(m_nextY, "messageNextY");
  GetInt(m_cursorW, "cursorSizeX");
  GetInt(m_cursorH, "cursorSizeY");
  GetInt(m_cursorDX, "cursorDeltaX");
  GetInt(m_cursorDY, "cursorDeltaY");
  GetInt(m_fontSize, "fontSize");
  GetString(m_cursorName, "cursorFileName");
  // A hostile settings file cannot make the bar wider than the screen or its frames empty.
  m_cursorW = std::clamp(m_cursorW, 0, kScreenWidth);
  m_cursorH = std::clamp(m_cursorH, 1, kScreenHeight);
  m_fontSize = std::clamp(m_fontSize, 1, 200);
}

// --- Answers -------------------------------------------------------------------------------------

void CSelectMessageMode::SetChoiceCount(int count) {
  m_count = std::clamp(count, 0, kMaxChoices);
  m_picked = false;
  m_reportedEmpty = false;
}

void CSelectMessageMode::SetChoiceText(int i, const char* text) {
  if (i < 0 || i >= kMaxChoices) return;
  const std::size_t n = text ? strnlen(text, kMaxChoiceText) : 0;
  std::memset(m_text[i], 0, kChoiceBytes);
  if (n) std::memcpy(m_text[i], text, n);
}

void CSelectMessageMode::SetChoice(int i, const char* text) {
  if (i < 0 || i >= kMaxChoices) return;
  SetChoiceText(i, text);
  m_story.AddBacklogText(m_text[i], 255, 255, 255);
}

const char* CSelectMessageMode::GetChoice(int i) const { return (i >= 0 && i < kMaxChoices) ? m_text[i] : ""; }

void CSelectMessageMode::RestoreChoices() {
  m_story.AddBacklogText("\x81\x40", 255, 255, 255);  // one ideographic space
  m_story.AddBacklogText(SJ("#足選択肢"), 64, 192, 255);
  for (int i = 0; i < m_count; ++i) m_story.AddBacklogText(m_text[i], 255, 255, 255);
  m_picked = false;
  m_hidden = false;
  m_hovered = m_hoveredBefore = -1;
  ChooseFirstAnswer();
}

SRect CSelectMessageMode::ChoiceRect(int i) const {
  return SRect{m_printX + m_cursorDX, m_printY + m_cursorDY + i * m_nextY, m_cursorW, m_cursorH};
}

int CSelectMessageMode::ChoiceAt(int x, int y) const {
  for (int i = 0; i < m_count; ++i)
    if (ChoiceRect(i).Contains(x, y)) return i;
  return -1;
}

// --- Per frame -----------------------------------------------------------------------------------

void CSelectMessageMode::OnEnter() {
  m_hovered = m_hoveredBefore = -1;
  m_hidden = false;
  ChooseFirstAnswer();
}

void CSelectMessageMode::ChooseFirstAnswer() {
  m_keyFocus = -1;
  if (!m_input) return;
  m_lastX = m_input->X(), m_lastY = m_input->Y();
  if (m_count > 0 && ChoiceAt(m_lastX, m_lastY) < 0) m_keyFocus = 0;
}

void CSelectMessageMode::SetHidden(bool hidden) {
  if (hidden != m_hidden) CBackBuffer::RequestFullRedraw();
  m_hidden = hidden;
}

void CSelectMessageMode::Pick(int i) {
  m_sound.PlaySystemSoundMapped(0);
  // The answers are the newest backlog lines: the last one is 1 line back.
  m_story.RecolourBacklogLine(m_count - i, 192, 232, 255);
  for (int k = 0; k < 3; ++k) m_story.AddBacklogText(SJ("　　　　　　　　　　　　・"), 128, 128, 128);
  m_story.JumpToCase(i + 1);
  m_story.SetScriptRunning(true);
  CBackBuffer::RequestFullRedraw();
  m_hovered = m_keyFocus = -1;
  m_picked = true;
}

int CSelectMessageMode::Compute() {
  const int x = m_input ? m_input->X() : -1, y = m_input ? m_input->Y() : -1;
  const int wheel = m_input ? m_input->GetWheel() : 0;
  m_hoveredBefore = m_hovered;
  m_barFrame = (m_barFrame + 1) % kBarFrames;

  // Once picked, the script runs on to its next screen; nothing more is picked here.
  if (m_picked) {
    m_hovered = -1;
    return -1;
  }
  // A choice without answers could never be left: the story goes on past it.
  if (m_count == 0) {
    if (!m_reportedEmpty) DebugOutput("choices without answers: the story goes on");
    m_reportedEmpty = true;
    m_picked = true;
    m_story.SetScriptRunning(true);
    return -1;
  }

  const bool click = ButtonWentDown(0) != 0, rightClick = ButtonWentDown(1) != 0;
  const bool space = m_input->IsKeyPressed(EKey::kSpace);
  if (m_hidden) {
    // Any click only brings the answers back.
    if (click || rightClick || space) SetHidden(false);
    m_hovered = -1;
    return -1;
  }

  // The keys choose an answer that holds until the pointer moves.
  if (x != m_lastX || y != m_lastY) m_keyFocus = -1;
  m_lastX = x, m_lastY = y;
  const int pointed = ChoiceAt(x, y);
  const int from = m_keyFocus >= 0 ? m_keyFocus : pointed;
  // The wheel turned down walks the answers like the Down key (which also turns it).
  if (m_input->IsKeyPressed(EKey::kDown) || m_input->IsKeyPressed(EKey::kRight) || wheel < 0) m_keyFocus = from < 0 ? 0 : (from + 1) % m_count;
  if (m_input->IsKeyPressed(EKey::kLeft)) m_keyFocus = from < 0 ? m_count - 1 : (from + m_count - 1) % m_count;
  m_hovered = m_keyFocus >= 0 ? m_keyFocus : pointed;

  if (click && pointed >= 0) {
    Pick(pointed);
    return -1;
  }
  if (m_input->IsKeyPressed(EKey::kEnter)) {
    // With nothing chosen (the pointer moved off the answers), Enter chooses the first one.
    if (m_hovered >= 0)
      Pick(m_hovered);
    else
      m_hovered = m_keyFocus = 0;
    return -1;
  }
  if (rightClick || space) {
    SetHidden(true);
    return -1;
  }
  if (wheel > 0) {
    m_sound.PlaySystemSoundMapped(2);
    m_modes->SetModeParam(kModeBackLog, kSelf);
    return kModeBackLog;
  }
  // The corner button works as over a message: the menu button (or Escape, a pad's B) opens the
  // system menu over the answers, which it knows as its caller; in a replayed scene the
  // scene-back button returns to the scene list. The menu keys stay as they were (nothing).
  if (m_story.IsReplaying()) {
    if (m_overlays.HitSceneButton(x, y) && click) {
      m_sound.PlaySystemSoundMapped(1);
      return kModeSelectScene;
    }
    return -1;
  }
  const bool onMenuButton = m_overlays.HitMenuButton(x, y);
  if ((onMenuButton && click) || m_input->IsKeyPressed(EKey::kEscape)) {
    m_sound.PlaySystemSoundMapped(0);
    m_story.SetResumeMode(kSelf);
    m_scene.MakeThumbnail();
    for (int n : {kModeSave, kModeLoad, kModeConfig, kModeSystemMenu}) m_modes->SetModeParam(n, kSelf);
    return kModeSystemMenu;
  }
  return -1;
}

CPicture* CSelectMessageMode::Cursor() {
  if (!m_cursorFetched) {
    m_cursorFetched = true;
    m_cursor = m_pictures ? m_pictures->Get(m_cursorName.c_str()) : nullptr;
  }
  return m_cursor;
}

void CSelectMessageMode::DrawBar(const SRect& box) {
  CPicture* sheet = Cursor();
  std::uint32_t* screen = CBackBuffer::Pixels();
  if (!sheet || !sheet->IsLoaded() || !sheet->Pixels() || !screen) return;
  const int sheetW = sheet->Width();
  // A sheet of fewer frames cycles through those it has; one too small for a frame is not drawn.
  const int frames = sheet->Height() / m_cursorH;
  if (sheetW < 2 * kCapWidth + 1 || frames < 1) return;
  const int first = (m_barFrame % frames) * m_cursorH;
  const std::uint32_t* pixels = sheet->Pixels();
  const std::uint32_t key = pixels[static_cast<std::size_t>(first) * sheetW];
  const int screenW = CBackBuffer::Width(), screenH = CBackBuffer::Height();
  for (int r = 0; r < m_cursorH; ++r) {
    const int y = box.y + r;
    if (y < 0 || y >= screenH) continue;
    const std::uint32_t* src = pixels + static_cast<std::size_t>(first + r) * sheetW;
    std::uint32_t* row = screen + static_cast<std::size_t>(y) * screenW;
    auto put = [&](int x, std::uint32_t p, bool keyed) {
      if (x >= 0 && x < screenW && !(keyed && p == key)) row[x] = p;
    };
    for (int c = 0; c < kCapWidth; ++c) put(box.x + c, src[c], true);
    for (int k = 0; k < box.w - 2 * kCapWidth; ++k) put(box.x + kCapWidth + k, src[kCapWidth], false);
    for (int c = 0; c < kCapWidth; ++c) put(box.x + box.w - kCapWidth + c, src[kCapWidth + 1 + c], true);
  }
}

void CSelectMessageMode::Draw() {
  // The scene may move under the answers: the whole screen is drawn every frame.
  CBackBuffer::RequestFullRedraw();
  m_scene.DrawEffects(0);
  if (!m_hidden) {
    m_scene.DrawMessageFrame(true);
    CTextPrinter* printer = m_printer;
    for (int i = 0; i < m_count; ++i) {
      const SRect b = ChoiceRect(i);
      if (i == m_hovered) DrawBar(b);
      if (printer) printer->PrintLine(TextX(), TextY(i), m_text[i], m_fontSize, 255, 255, 255, 1, 40, 0);
      CBackBuffer::AddDirtyRect(b.x, b.y, b.w, b.h);
    }
  }
  m_scene.DrawEffects(1);
  if (m_story.IsReplaying())
    m_overlays.SetSceneButtonRedraw(true);
  else
    m_overlays.SetMenuRedraw(true);
}
