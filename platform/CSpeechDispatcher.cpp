#include "platform/CSpeechDispatcher.h"

#include <dlfcn.h>

#include <cstdio>

// The few calls of libspeechd's C interface this speaker uses, declared here so that building
// needs neither its headers nor its library. The values are those of libspeechd.h.
namespace {
struct SPDConnection;
enum SPDConnectionMode { SPD_MODE_SINGLE = 0 };
enum SPDPriority { SPD_TEXT = 3 };
using OpenFn = SPDConnection* (*)(const char* client, const char* connection, const char* user, SPDConnectionMode);
using CloseFn = void (*)(SPDConnection*);
using SayFn = int (*)(SPDConnection*, SPDPriority, const char* text);
using CancelFn = int (*)(SPDConnection*);
using LanguageFn = int (*)(SPDConnection*, const char* language);
}  // namespace

struct CSpeechDispatcher::SApi {
  OpenFn open = nullptr;
  CloseFn close = nullptr;
  SayFn say = nullptr;
  CancelFn cancel = nullptr;
  LanguageFn language = nullptr;
};

namespace {
template <typename T>
bool Find(void* library, const char* name, T& out) {
  out = reinterpret_cast<T>(dlsym(library, name));
  return out != nullptr;
}

SPDConnection* Connection(void* p) { return static_cast<SPDConnection*>(p); }
}  // namespace

CSpeechDispatcher::CSpeechDispatcher(const std::string& language, const std::string& library, NoticeFn notice)
    : m_notice(std::move(notice)) {
  m_library = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_library) {
    Fail("cannot load " + library + " (install the speech-dispatcher package to hear the text)");
    return;
  }
  m_api = std::make_unique<SApi>();
  if (!Find(m_library, "spd_open", m_api->open) || !Find(m_library, "spd_close", m_api->close) ||
      !Find(m_library, "spd_say", m_api->say) || !Find(m_library, "spd_cancel", m_api->cancel) ||
      !Find(m_library, "spd_set_language", m_api->language)) {
    Fail(library + " lacks the calls of speech-dispatcher's client library");
    return;
  }
  // The library starts the service itself when it is installed but not running.
  m_connection = m_api->open("orvalle", "main", nullptr, SPD_MODE_SINGLE);
  if (!m_connection) {
    Fail("cannot connect to speech-dispatcher; the text is not read aloud");
    return;
  }
  if (!language.empty()) m_api->language(Connection(m_connection), language.c_str());
}

CSpeechDispatcher::~CSpeechDispatcher() {
  if (m_connection) {
    m_api->cancel(Connection(m_connection));
    m_api->close(Connection(m_connection));
  }
  if (m_library) dlclose(m_library);
}

void CSpeechDispatcher::Fail(const std::string& why) {
  if (m_notice)
    m_notice(why);
  else
    std::fprintf(stderr, "orvalle: speech: %s\n", why.c_str());
}

void CSpeechDispatcher::Speak(const std::string& utf8) {
  if (!m_connection || utf8.empty()) return;
  if (m_api->say(Connection(m_connection), SPD_TEXT, utf8.c_str()) < 0) {
    // The service went away: say it once and stay silent from now on.
    m_api->close(Connection(m_connection));
    m_connection = nullptr;
    Fail("lost the connection to speech-dispatcher; the text is no longer read aloud");
  }
}

void CSpeechDispatcher::Cancel() {
  if (m_connection) m_api->cancel(Connection(m_connection));
}
