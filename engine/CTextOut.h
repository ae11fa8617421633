#pragma once
// Text out, for learners and accessibility. Every message the window shows becomes one plain
// UTF-8 line, "speaker<TAB>text" (the tab is there when nobody speaks too), with the player's
// names filled in and the control codes gone; that line goes to a text stream (--text-out), to the
// clipboard when the player asks for it (F8) or for every message (the copy-lines setting), and to
// the speech service (the speak setting) unless a voice reads the message.
#include <functional>
#include <memory>
#include <string>

class CMessageWindow;
class CSettings;
class CSpeechOutput;
class CTextStream;

struct STextOutOptions {
  std::string streamPath;             // "-", a file or a named pipe; empty: no stream
  bool copyEveryLine = false;         // every message goes to the clipboard
  bool speak = false;                 // messages without a voice are read aloud
  std::string speechLanguage = "ja";  // the speech voice's language

  // This run's choice: the command line's options, or the installation settings' keys
  // "copylines", "speak" and "speechlanguage" (orvalle.ini).
  static STextOutOptions FromRun();
};

class CTextOut {
 public:
  using NoteFn = std::function<void(const std::string&)>;

  explicit CTextOut(const CSettings& names);
  ~CTextOut();
  CTextOut(const CTextOut&) = delete;
  CTextOut& operator=(const CTextOut&) = delete;

  // Opens the stream and connects to the speech service as the options ask.
  void Start(const STextOutOptions& options);
  // Reads aloud through this speaker from now on (null: nothing is read).
  void SetSpeech(std::unique_ptr<CSpeechOutput> speech);
  // Where the short note after a copy goes (the on-screen notes); the diagnostic lines without one.
  void SetNoteSink(NoteFn note) { m_note = std::move(note); }
  void SetCopyEveryLine(bool on) { m_options.copyEveryLine = on; }

  // The window shows a new message (its lines as it holds them, the speaker line first). voiced:
  // a voice started for it, so it is not read aloud; skipping: skip mode races past it, so nothing
  // is read. Either way the speech of the message before stops.
  void MessageShown(const CMessageWindow& window, bool voiced, bool skipping);
  // The player's copy key: the current message to the clipboard and the note "Copied" (in the player's language). False
  // while no message has been shown.
  bool CopyCurrent();

  // The current message in its plain form ("" before the first).
  [[nodiscard]] const std::string& Current() const { return m_current; }
  [[nodiscard]] const STextOutOptions& Options() const { return m_options; }
  // The plain form of a message.
  static std::string Format(const std::string& speaker, const std::string& text);

 private:
  const CSettings& m_names;
  STextOutOptions m_options;
  std::unique_ptr<CTextStream> m_stream;
  std::unique_ptr<CSpeechOutput> m_speech;
  NoteFn m_note;
  std::string m_current;
};
