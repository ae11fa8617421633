#pragma once
// How late the frame runs, for the screens that catch up with extra steps.

class CFramePacing {
 public:
  virtual ~CFramePacing() = default;
  // Milliseconds the frames are behind, 0..100.
  [[nodiscard]] virtual int Lag() const = 0;
};
