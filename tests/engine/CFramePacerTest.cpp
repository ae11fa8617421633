// Frame pacing on its own: lag from late frames, the catch-up steps taken off it, the hold after a
// new message, and catch-up switched off in the system file.
#include <gtest/gtest.h>

#include "engine/CFramePacer.h"
#include "engine/CModeTable.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"

namespace {

TEST(FramePacer, TimeAdvanceAndCatchUp) {
  CSystemFile file;
  file.MakeDefaults();
  CSettings settings(&file);
  CModeTable modes;
  CFramePacer pacer(modes, settings);
  pacer.TimeAdvance(30);
  EXPECT_EQ(pacer.LagAccumulator(), 0);
  EXPECT_EQ(pacer.Lag(), 0);
  pacer.TimeAdvance(180);
  EXPECT_EQ(pacer.LagAccumulator(), 130);
  EXPECT_EQ(pacer.Lag(), 100);
  pacer.CountCatchUp();  // two late steps taken
  EXPECT_EQ(pacer.LagAccumulator(), 30);
  EXPECT_EQ(pacer.Lag(), 0);

  // After a pacing reset the accumulator is held below one step for two frames.
  pacer.ResetMessagePacing();
  pacer.TimeAdvance(180);
  EXPECT_EQ(pacer.LagAccumulator(), 49);
  pacer.TimeAdvance(180);
  EXPECT_EQ(pacer.LagAccumulator(), 49);
  pacer.TimeAdvance(180);
  EXPECT_EQ(pacer.LagAccumulator(), 179);
  EXPECT_EQ(pacer.Lag(), 100);

  // With catch-up switched off the lag stays where it was.
  file.SetInt(CSystemFile::kNoCatchUp, 1);
  pacer.ResetMessagePacing();
  pacer.TimeAdvance(500);
  EXPECT_EQ(pacer.Lag(), 0);
}

}  // namespace
