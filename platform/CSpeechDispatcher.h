#pragma once
// Reads text aloud through speech-dispatcher. The client library (libspeechd.so.2) is loaded
// when the speaker is made, not linked, so the program builds, runs and tests on machines without
// it; without the library or the service the speaker says so once and stays silent.
#include <functional>
#include <memory>
#include <string>

#include "platform/CSpeechOutput.h"

class CSpeechDispatcher : public CSpeechOutput {
 public:
  using NoticeFn = std::function<void(const std::string&)>;
  static constexpr const char* kLibrary = "libspeechd.so.2";

  // language: the voice's language ("ja"); empty leaves the service's choice. notice: where the
  // one line about a missing library or service goes (standard error when empty).
  explicit CSpeechDispatcher(const std::string& language, const std::string& library = kLibrary,
                             NoticeFn notice = {});
  ~CSpeechDispatcher() override;
  CSpeechDispatcher(const CSpeechDispatcher&) = delete;
  CSpeechDispatcher& operator=(const CSpeechDispatcher&) = delete;

  [[nodiscard]] bool IsConnected() const { return m_connection != nullptr; }
  void Speak(const std::string& utf8) override;
  void Cancel() override;

 private:
  struct SApi;
  void Fail(const std::string& why);

  void* m_library = nullptr;
  void* m_connection = nullptr;
  std::unique_ptr<SApi> m_api;
  NoticeFn m_notice;
};
