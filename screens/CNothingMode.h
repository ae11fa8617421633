#pragma once
// Mode 1, the first screen: fills the screen with one colour and hands over at once.
#include "config/ModeNumbers.h"
#include "screens/CMode.h"

class CNothingMode : public CMode {
 public:
  explicit CNothingMode(const SScreenServices& services);
  int Compute() override { return m_nextMode; }
  void Draw() override;
  void OnEnter() override {}

 private:
  int m_fillR = 255, m_fillG = 255, m_fillB = 255;
  int m_nextMode = kModeLogo;
};
