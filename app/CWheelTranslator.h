#pragma once
// Old systems reported the wheel with a registered message of their own; the translator turns it
// into the standard wheel message. Our platforms report the standard one, so nothing is registered.
#include <cstdint>

#include "platform/WinDefs.h"

class CWheelTranslator {
 public:
  explicit CWheelTranslator(std::uint32_t legacyMessage = 0) : m_legacy(legacyMessage) {}
  std::uint32_t Translate(std::uint32_t message) const {
    return (m_legacy != 0 && message == m_legacy) ? WM_MOUSEWHEEL : message;
  }

 private:
  std::uint32_t m_legacy;
};
