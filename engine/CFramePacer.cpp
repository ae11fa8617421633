/*
 * Counts how far frames fall behind fixed 50 ms steps. TimeAdvance adds each frame's time to an
 * accumulator and publishes the capped lag. CountCatchUp takes off the late steps the message and
 * overlap screens did not drop, then zeroes their step counts.
 */
#include "engine/CFramePacer.h"

#include <algorithm>

#include "engine/CModeTable.h"
#include "save/CSettings.h"
#include "screens/CMode.h"

void CFramePacer::TimeAdvance(int elapsedMs) {
  m_totalMs += elapsedMs;
  const int t = elapsedMs < 0 ? 0 : elapsedMs;
  // A negative time counts as 0 here, though it still changes the total. A frame of 80 ms adds 30,
  // and one of 30 ms adds -20, which is clamped to 0.
  m_lagAccumulator += t - kFrameMs;
  if (t < kFrameMs && m_lagAccumulator < 0) m_lagAccumulator = 0;
  if (m_lagCoolDown > 0) {
    --m_lagCoolDown;
    if (m_lagAccumulator > kFrameMs - 1) m_lagAccumulator = kFrameMs - 1;
  }
  if (!m_settings.IsNoCatchUp()) m_lag = std::min(m_lagAccumulator, kMaxLag);
}

void CFramePacer::CountCatchUp() {
  CMode* message = m_modes.Get(kModePrintMessage);
  CMode* overlap = m_modes.Get(kModeOverlap);
  const int dropped = (message ? message->DroppedSteps() : 0) + (overlap ? overlap->DroppedSteps() : 0);
  m_droppedSteps += dropped;
  // With a lag of 100 and 1 dropped step, n = 1, so 50 comes off both values. A negative n runs no
  // steps.
  const int n = m_lag / kFrameMs - dropped;
  for (int i = 0; i < n; ++i) {
    if (m_lagAccumulator >= kFrameMs) m_lagAccumulator -= kFrameMs;
    if (m_lag >= kFrameMs) {
      m_lag -= kFrameMs;
      ++m_lagFrames;
    }
  }
  ResetScreenSteps();
}

void CFramePacer::ResetCounters() {
  m_lagAccumulator = 0;
  m_lag = 0;
  m_frameCounter = m_lagFrames = m_droppedSteps = m_totalMs = m_catchUpRuns = m_catchUpSteps = 0;
}

void CFramePacer::ResetMessagePacing() {
  ResetCounters();
  ResetScreenSteps();
  m_lagCoolDown = 2;
}

void CFramePacer::ResetScreenSteps() {
  if (CMode* m = m_modes.Get(kModePrintMessage)) m->ResetStepCount();
  if (CMode* m = m_modes.Get(kModeOverlap)) m->ResetStepCount();
}
