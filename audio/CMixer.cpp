/*
 * Puts the game's three volume lines (MIDI, wave, CD) onto the software mixer of the installed
 * audio output. The constructor records each line's raw channel values and its level, and the
 * destructor writes those raw values back. Levels are percentages scaled to 0..65535.
 */
#include "audio/CMixer.h"

#include <algorithm>

#include "platform/audio/CAudioOutput.h"

namespace {
// Any line other than MIDI or wave, kCd included, maps to the CD line.
int SoftLine(int line) {
  switch (line) {
    case CMixer::kMidi: return CSoftMixer::kLineMidi;
    case CMixer::kWave: return CSoftMixer::kLineWave;
    default: return CSoftMixer::kLineCd;
  }
}
}  // namespace

CMixer::CMixer() {
  CSoftMixer& mixer = AudioOutput().Mixer();
  for (int line = 0; line < kLineCount; ++line) {
    // Every line lives on the software mixer, so each one counts as found.
    m_found[line] = true;
    mixer.GetLineValues(SoftLine(line), m_startValues[line][0], m_startValues[line][1]);
    m_startLevel[line] = GetLineLevel(line);
  }
}

CMixer::~CMixer() {
  // The raw values go back: going through a level would lose up to one step each time.
  CSoftMixer& mixer = AudioOutput().Mixer();
  for (int line = 0; line < kLineCount; ++line)
    if (m_found[line]) mixer.SetLineValues(SoftLine(line), m_startValues[line][0], m_startValues[line][1]);
}

// Out-of-range levels are clamped first; level 33 gives 33 * 65535 / 100 = 21626.
int CMixer::LevelToValue(int level) { return std::clamp(level, 0, 100) * 65535 / 100; }

void CMixer::SetLineLevel(int line, int level) {
  if (!IsFound(line)) return;
  const int value = LevelToValue(level);
  AudioOutput().Mixer().SetLineValues(SoftLine(line), value, value);
}

int CMixer::GetLineLevel(int line) const {
  if (!IsFound(line)) return 0;
  int left = 0, right = 0;
  AudioOutput().Mixer().GetLineValues(SoftLine(line), left, right);
  // Integer division loses steps: a value of 21626 reads back as 2162600 / 65535 = 32, not 33.
  return (left + right) / 2 * 100 / 65535;
}
