#pragma once
// A sound held for the mixing thread: 16-bit samples, channels interleaved, never changed once
// made. Players share it by pointer, so a sound stays readable for as long as anything plays it.
#include <cstdint>
#include <memory>
#include <vector>

struct CPcmClip {
  std::vector<std::int16_t> samples;
  int channels = 1;  // 1 or 2
  int rate = 22050;

  int Frames() const { return channels > 0 ? static_cast<int>(samples.size() / channels) : 0; }
};

using PcmClipPtr = std::shared_ptr<const CPcmClip>;
