// The speech service is optional: without its library, or with a library that is not it, the
// speaker says why once and stays silent, and the program goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CSpeechDispatcher.h"

namespace {

TEST(SpeechDispatcher, WithoutTheServiceItSaysWhyOnceAndStaysSilent) {
  const struct {
    const char* library;
    const char* says;
  } cases[] = {
      {"liborvalle-no-such-speech.so.9", "cannot load"},
      {"libm.so.6", "lacks the calls"},  // loads, but is not speech-dispatcher's client
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    std::vector<std::string> notices;
    CSpeechDispatcher speech("ja", c.library, [&](const std::string& t) { notices.push_back(t); });
    EXPECT_FALSE(speech.IsConnected());
    speech.Speak("こんにちは");
    speech.Cancel();
    speech.Speak("もう一度");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(c.says), std::string::npos) << notices[0];
  }
}

}  // namespace
