#pragma once
// Start-up and shut-down of the graphics core: the back buffer, the DWQ read buffer, the JPEG
// work area and the choice of row kernels. The engine calls each once.
class CGraphics {
 public:
  static bool Startup(int screenWidth, int screenHeight);
  static void Shutdown();
};

inline bool GraphicsStartup(int screenWidth, int screenHeight) { return CGraphics::Startup(screenWidth, screenHeight); }
inline void GraphicsShutdown() { CGraphics::Shutdown(); }
