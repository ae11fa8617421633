#pragma once
// Something that plays continuously on one of the mixer's lines (a MIDI piece, the CD).
// Render runs on the mixing thread with the mixer locked; everything else on the main thread.
#include <algorithm>
#include <cstdint>

class CAudioSource {
 public:
  virtual ~CAudioSource() = default;
  // Adds `frames` stereo frames (interleaved floats, full scale 1.0) to out.
  virtual void Render(float* out, int frames) = 0;
  // Moves on by `frames` that nobody will hear (a silent output that keeps the clock): the same
  // course, ends and notices as Render. scratch holds 2 * frames floats. A source may do less
  // work here than a Render would.
  virtual void Skip(float* scratch, int frames) {
    std::fill(scratch, scratch + 2 * static_cast<long>(frames), 0.0f);
    Render(scratch, frames);
  }
  // The mixer line that scales this source (CSoftMixer::Line).
  virtual int Line() const = 0;
  // Main-thread upkeep once a frame, without the mixer locked: file work the mixing thread must
  // not do (reading what will play next, freeing what has played).
  virtual void Service() {}
  // A play that asked to be told of its end has ended: answers true once, with the device id.
  virtual bool TakeEndNotice(int& deviceId) {
    (void)deviceId;
    return false;
  }
};
