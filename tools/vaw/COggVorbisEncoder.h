#pragma once
// Encodes 16-bit PCM into an Ogg Vorbis stream with libvorbisenc (variable bit rate).
#include <string>

#include "platform/audio/CPcmClip.h"

class COggVorbisEncoder {
 public:
  // quality -0.1 .. 1.0; an empty result when the encoder refuses the format.
  static std::string Encode(const CPcmClip& clip, float quality = 0.3f);
};
