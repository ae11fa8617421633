/*
 * Starts the graphics core in a fixed order (kernel choice, back buffer, DWQ buffer, JPEG work
 * area) and shuts it down in reverse; any step that fails ends Startup with false.
 */
#include "graphics/CGraphics.h"

#include "graphics/CBackBuffer.h"
#include "graphics/CDwqReader.h"
#include "graphics/CJpegDecoder.h"
#include "graphics/CPixelKernels.h"
#include "platform/CPlatform.h"

bool CGraphics::Startup(int screenWidth, int screenHeight) {
  CPixelKernels::Select(true);
  DebugOutputf("graphics: %s row kernels", CPixelKernels::Active().name);
  if (!CBackBuffer::Create(screenWidth, screenHeight)) return false;
  if (!CDwqReader::Startup()) return false;
  // Room for a screen-sized JPEG; larger pictures grow it.
  return CJpegDecoder::Startup(screenWidth, screenHeight);
}

void CGraphics::Shutdown() {
  CJpegDecoder::Shutdown();
  CDwqReader::Shutdown();
  CBackBuffer::Destroy();
}
