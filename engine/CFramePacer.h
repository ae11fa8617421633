#pragma once
// Frame pacing: how late the frames run, and how many late steps the message and overlap screens
// may take to catch up. Lag is capped at 100 ms (two extra steps); after the message pacing is
// reset the lag is held below one step for two frames, so a slow screen change causes no burst.
#include "screens/CFramePacing.h"

class CModeTable;
class CSettings;

class CFramePacer : public CFramePacing {
 public:
  static constexpr int kFrameMs = 50;
  static constexpr int kMaxLag = 100;

  CFramePacer(const CModeTable& modes, const CSettings& settings) : m_modes(modes), m_settings(settings) {}

  // The start of a frame, given the milliseconds since the previous one.
  void TimeAdvance(int elapsedMs);
  // The end of a frame: late steps the screens did not use are taken off the lag.
  void CountCatchUp();
  // A new message: the pacing starts over.
  void ResetMessagePacing();
  // Zeroes the lag and the frame counters (the logo screen is left).
  void ResetCounters();
  void CountFrame() { ++m_frameCounter; }

  [[nodiscard]] int Lag() const override { return m_lag; }
  [[nodiscard]] int LagAccumulator() const { return m_lagAccumulator; }
  [[nodiscard]] int FrameCounter() const { return m_frameCounter; }

 private:
  void ResetScreenSteps();

  const CModeTable& m_modes;
  const CSettings& m_settings;
  int m_lagAccumulator = 0;
  int m_lag = 0;
  int m_frameCounter = 0, m_lagFrames = 0, m_droppedSteps = 0, m_totalMs = 0, m_catchUpRuns = 0,
      m_catchUpSteps = 0;
  int m_lagCoolDown = 0;
};
