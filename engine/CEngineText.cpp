// Engine operations carried out by the text subsystem: the interface pictures, the font and the
// text printer, the message window's script commands, and the text the engine itself shows
// (start-up, page test, the developer's variable panel), and the backlog and choices operations
// that forward to their screens.
#include <algorithm>
#include <cstdio>

#include "config/CRunOptions.h"
#include "config/CTextList.h"
#include "engine/CEngine.h"
#include "engine/CSpriteList.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "screens/CBackLogMode.h"
#include "screens/CPrintMessageMode.h"
#include "screens/CSelectMessageMode.h"
#include "screens/CTextPrinter.h"

namespace {
constexpr int kFrameX = CPrintMessageMode::kFrameX, kFrameY = CPrintMessageMode::kFrameY;
constexpr int kFrameW = 768, kFrameH = 174;
// The developer's panel keeps what lies under it in this sprite entry.
constexpr int kPanelSprite = 15;
constexpr int kPanelX = 365, kPanelY = 0, kPanelW = 435, kPanelH = 420;
}  // namespace

// --- Backlog and choices -----------------------------------------------------------------------

CBackLogMode* CEngine::BackLogScreen() const { return dynamic_cast<CBackLogMode*>(GetMode(kModeBackLog)); }

CSelectMessageMode* CEngine::ChoiceScreen() const {
  return dynamic_cast<CSelectMessageMode*>(GetMode(kModeSelectMessage));
}

void CEngine::AddBacklogText(const char* text, int red, int green, int blue) {
  CBackLogMode* backlog = BackLogScreen();
  if (!backlog) return;
  // The voice command names the voice of whatever line comes next: a message's speaker line,
  // or the line of a choice that came first.
  if (m_backlogVoice[0]) {
    backlog->SetVoice(m_backlogVoice);
    ClearPendingBacklogVoice();
  }
  backlog->AddLine(text, red, green, blue);
}

void CEngine::RecolourBacklogLine(int linesBack, int red, int green, int blue) {
  if (CBackLogMode* backlog = BackLogScreen()) backlog->RecolourLine(linesBack, red, green, blue);
}

void CEngine::ChoicesCommand(int count, const char* const* texts, int choiceNumber) {
  CSelectMessageMode* screen = ChoiceScreen();
  if (!screen) return;
  // The screen has four places; answers beyond them are left out (and so never reach the
  // backlog, whose newest lines must be the answers shown).
  const int shown = std::clamp(count, 0, CSelectMessageMode::kMaxChoices);
  for (int i = shown; i < count; ++i)
    DebugOutputf("choice %d: answer %d (%s) left out, the screen shows four", choiceNumber, i + 1,
                 texts && texts[i] ? texts[i] : "");
  screen->SetChoiceCount(shown);
  for (int i = 0; i < shown; ++i) screen->SetChoice(i, texts && texts[i] ? texts[i] : "");
}

void CEngine::CreateText() {
  m_systemPictures = new CSystemPictures();
  CSystemPictures::Install(m_systemPictures);
  CFont::SSettings settings;
  if (m_systemFile) {
    settings.fontChoice = m_systemFile->GetInt(CSystemFile::kFontChoice);
    settings.useFaceName = m_systemFile->GetInt(CSystemFile::kUseFaceName) != 0;
    settings.faceName = m_systemFile->GetText(CSystemFile::kFaceName);
  }
  settings.fontFile = CRunOptions::Get().fontFile;
  m_font = new CFont(settings);
  if (m_font->HasFace()) DebugOutputf("font: %s", m_font->FaceDescription().c_str());
  m_textPrinter = new CTextPrinter(m_font);
  m_textPrinter->SetNameSource(this);
  m_messageFrame = GetSystemPicture("ta_meswin");
}

void CEngine::DestroyText() {
  delete m_textPrinter;
  m_textPrinter = nullptr;
  delete m_font;
  m_font = nullptr;
  m_messageFrame = nullptr;
  delete m_systemPictures;
  m_systemPictures = nullptr;
}

CPicture* CEngine::GetSystemPicture(const char* name) {
  return m_systemPictures ? m_systemPictures->Get(name) : nullptr;
}

CPrintMessageMode* CEngine::MessageScreen() const {
  return dynamic_cast<CPrintMessageMode*>(GetMode(kModePrintMessage));
}

void CEngine::DrawMessageFrame(int draw) {
  if (!draw || IsEffectBusy() || m_messageHidden || !m_messageFrame) return;
  m_messageFrame->Draw(kFrameX, kFrameY, 0, 0, kFrameW, kFrameH, 1);
  CBackBuffer::AddDirtyRect(kFrameX, kFrameY, kFrameW, kFrameH);
}

void CEngine::ShowMessageWindow(int flag) {
  if (CPrintMessageMode* screen = MessageScreen()) screen->ShowWindow(flag);
}

void CEngine::MessageCommand(int, int value, const char* text) {
  if (CPrintMessageMode* screen = MessageScreen()) screen->SetText(value, text);
}

void CEngine::WaitCommand(int length) {
  CPrintMessageMode* screen = MessageScreen();
  if (!screen) return;
  screen->SetWait(length);
  // A frame drawn now, between frames, is shown with the next one.
  if (length == 0) AddDirtyRect(kFrameX, kFrameY, kFrameW, kFrameH);
}

void CEngine::PaintInitializing() {
  // The window shows the system colour until the first frame is presented.
  CBackBuffer::ClearScreen(0xF0, 0xF0, 0xF0);
  if (m_textPrinter) m_textPrinter->PrintLine(0, 0, "Initializing..", 12, 0, 0, 0, 0, -1, -1);
  CBackBuffer::RequestFullRedraw();
}

void CEngine::DrawPageTest(int counter) {
  if (!m_textPrinter) return;
  const char* text = counter < 5 ? SJ("Ｈｏｗ　Ｍａｎｙ　Ｐａｇｅｓ？■") : SJ("Ｈｏｗ　Ｍａｎｙ　Ｐａｇｅｓ？");
  m_textPrinter->PrintLine(2, 2, text, 24, 255, 255, 255, 1, -1, 0);
}

// --- Developer panel ---------------------------------------------------------------------------

// Drawn with the game's font into the back buffer over the finished frame, like the pointer: the
// area under it is kept and put back at the start of the next frame.
void CEngine::DrawDebugPanel() {
  if (!m_debugPanel || !m_textPrinter || !m_sprites) return;
  if (!m_debugSpriteReady) {
    m_sprites->Create(kPanelSprite, kPanelW, kPanelH);
    m_debugSpriteReady = true;
  }
  m_sprites->Place(kPanelSprite, kPanelX, kPanelY);
  const CTextList* names = m_lists[kVarList].get();
  for (int i = 0; i < 20; ++i) {
    const int v = m_debugFirst + i;
    const int y = 17 + 20 * i;
    const std::int32_t stored = StoredVar(v);
    const std::int32_t value = v < 100 ? EvalVar(v) : stored;
    const char* name = names ? names->GetCell(v) : nullptr;
    char line[128];
    // "%s:【%d】" with the brackets in Shift-JIS.
    std::snprintf(line, sizeof line, "%s:\x81\x79%d\x81\x7a", name ? name : "", static_cast<int>(value));
    m_textPrinter->PrintLine(381, y, line, 16, 0, 0, 0, 0, -1, -1);
    int r = 0, g = 128, b = 255;
    if (stored == 0) r = g = b = 79;
    else if (stored == 1) r = g = b = 255;
    else if (stored == 2) r = 255, g = 128, b = 0;
    m_textPrinter->PrintLine(380, y - 1, line, 16, r, g, b, 0, -1, -1);
    if (i == m_debugRow) m_textPrinter->PrintLine(365, y, "\x81\x9c", 16, r, g, b, 0, -1, -1);
  }
}
