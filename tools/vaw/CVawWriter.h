#pragma once
// Writes and reads `vaw` sound files: a 64-byte header whose byte 57 names the body kind, the
// RIFF head and format block of the sound's WAVE file, then the body: the data chunk as it is
// (kind '0'), the data chunk in the 4-bit delta coding (kind '1'), or the data chunk header
// followed by an Ogg Vorbis stream of the samples (kind 'V', or any other letter).
#include <string>

#include "platform/audio/CPcmClip.h"

class CVawWriter {
 public:
  // The file's bytes; empty with a reason when the kind cannot carry the clip.
  static std::string Build(char kind, const CPcmClip& clip, std::string& error, float oggQuality = 0.3f);
  // Decodes a whole `vaw` file in memory the way the game does; nullptr with a reason.
  static PcmClipPtr Read(const std::string& bytes, std::string& error, char* kind = nullptr);
};
