#pragma once
// The three volume lines the game sets instead of scaling the sound itself: the MIDI
// synthesiser, the wave output and CD audio. They live on our software mixer; their values at
// start are remembered and put back exactly when the mixer object goes away.
class CMixer {
 public:
  enum Line { kMidi, kWave, kCd, kLineCount };

  CMixer();
  ~CMixer();
  CMixer(const CMixer&) = delete;
  CMixer& operator=(const CMixer&) = delete;

  bool IsFound(int line) const { return line >= 0 && line < kLineCount && m_found[line]; }
  // Level 0..100 -> level * 65535 / 100 on every channel.
  void SetLineLevel(int line, int level);
  // The average of the channels, * 100 / 65535.
  int GetLineLevel(int line) const;
  int StartLevel(int line) const { return IsFound(line) ? m_startLevel[line] : 0; }

  static int LevelToValue(int level);

 private:
  bool m_found[kLineCount] = {};
  int m_startLevel[kLineCount] = {};
  int m_startValues[kLineCount][2] = {};
};
