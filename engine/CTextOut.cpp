/*
 * Turns each message the window shows into one plain "speaker<TAB>text" line and keeps it as the
 * current message for the copy key. The same line goes to a stream, and to the clipboard when
 * copy-every-line is on. The text lines go to a speaker, without symbols and with the name first.
 * Start decides which outputs exist; before it, MessageShown only updates the current line and the
 * clipboard.
 */
#include "engine/CTextOut.h"

#include <cstdio>

#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "platform/CMessages.h"
#include "platform/CPlatform.h"
#include "platform/CSpeechDispatcher.h"
#include "platform/CSpeechOutput.h"
#include "platform/CTextStream.h"
#include "screens/CMessageWindow.h"
#include "screens/CPlainText.h"

STextOutOptions STextOutOptions::FromRun() {
  const CRunOptions& run = CRunOptions::Get();
  const CRegistry& ini = CRegistry::Instance();
  STextOutOptions o;
  o.streamPath = run.textOut;
  long long on = 0;
  // A command-line flag that is set wins; otherwise the key counts only when it is read and
  // nonzero, so a missing key leaves the option off.
  o.copyEveryLine = run.copyLines || (ini.GetNumber("copylines", on) && on != 0);
  on = 0;
  o.speak = run.speak || (ini.GetNumber("speak", on) && on != 0);
  ini.GetString("speechlanguage", o.speechLanguage);
  return o;
}

CTextOut::CTextOut(const CSettings& names) : m_names(names) {}

CTextOut::~CTextOut() {
  if (m_speech) m_speech->Cancel();
}

// Each call replaces both the stream and the speaker; a stream that fails to open is reported on
// stderr, and the run goes on without one.
void CTextOut::Start(const STextOutOptions& options) {
  m_options = options;
  m_stream.reset();
  if (!options.streamPath.empty()) {
    auto stream = std::make_unique<CTextStream>();
    std::string error;
    if (stream->Open(options.streamPath, error))
      m_stream = std::move(stream);
    else
      std::fprintf(stderr, "orvalle: text out: %s\n", error.c_str());
  }
  // Any speaker given earlier through SetSpeech is dropped here, so SetSpeech has to come after
  // Start.
  m_speech.reset();
  if (options.speak) m_speech = std::make_unique<CSpeechDispatcher>(options.speechLanguage);
}

void CTextOut::SetSpeech(std::unique_ptr<CSpeechOutput> speech) { m_speech = std::move(speech); }

std::string CTextOut::Format(const std::string& speaker, const std::string& text) { return speaker + '\t' + text; }

void CTextOut::MessageShown(const CMessageWindow& window, bool voiced, bool skipping) {
  // The lines the window shows: the speaker line, then the text lines, which are one sentence
  // wrapped by hand and so are joined without a gap.
  const int count = window.GetLineCount();
  const std::string speaker = count > 0 ? CPlainText::FromLine(window.GetLine(0), &m_names) : std::string();
  std::string text;
  for (int i = 1; i < count; ++i) text += CPlainText::FromLine(window.GetLine(i), &m_names);
  m_current = Format(speaker, text);

  if (m_stream) m_stream->WriteLine(m_current);
  if (m_options.copyEveryLine) Platform().SetClipboardText(m_current);
  if (!m_speech) return;
  // Cancel comes before the voiced and skipping checks, so the previous message's speech stops
  // even when this one is not read.
  m_speech->Cancel();
  if (voiced || skipping) return;
  // The symbol glyphs are decoration; a speech voice would spell out their names.
  constexpr auto kDrop = CPlainText::ESymbols::kDrop;
  std::string spoken;
  for (int i = 1; i < count; ++i) spoken += CPlainText::FromLine(window.GetLine(i), &m_names, kDrop);
  // A message with no text lines, or with only symbols, reads nothing, not even the speaker's
  // name.
  if (spoken.empty()) return;
  // The speaker's name first, with the pause a reader makes after it.
  if (const std::string name = CPlainText::FromLine(window.GetLine(0), &m_names, kDrop); !name.empty())
    spoken = name + "、" + spoken;
  m_speech->Speak(spoken);
}

bool CTextOut::CopyCurrent() {
  if (m_current.empty()) return false;
  Platform().SetClipboardText(m_current);
  if (m_note)
    m_note(MessageText(EMessage::kCopied));
  else
    DebugOutputf("text out: %s", MessageText(EMessage::kCopied));
  return true;
}
