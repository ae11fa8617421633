#pragma once
// Something that reads text aloud: the speech service, or a stand-in in tests.
#include <string>

class CSpeechOutput {
 public:
  virtual ~CSpeechOutput() = default;
  // Starts reading the UTF-8 text aloud; returns at once.
  virtual void Speak(const std::string& utf8) = 0;
  // Stops whatever is being read.
  virtual void Cancel() = 0;
};
