// libFuzzer target for the DWQ reader: any bytes as a picture file (with and without palette
// mode), then as a separate mask file, then drawn with the mask so the opaque box and the mask
// are exercised too.
#include <cstdint>
#include <cstdio>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CFileHandle.h"
#include "platform/Geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = CBackBuffer::Create(kScreenWidth, kScreenHeight);
  (void)ready;
  if (size == 0) return 0;
  const bool keepPalette = data[0] & 1;
  CFileHandle handle(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  if (!handle) return 0;
  std::FILE* f = handle.get();
  CPicture picture;
  if (picture.LoadFromFile(f, keepPalette)) {
    picture.DrawAt(-3, -2, 1);
    picture.DrawKeyedFaded(10, 10, 0, 0, picture.Width(), picture.Height(), 50);
    static_cast<void>(picture.PixelDiffers(1, 1, 0, 0));
    std::rewind(f);
    if (picture.LoadMaskFromFile(f)) picture.FillThroughMask(0, 0, 0, 0, kScreenWidth, kScreenHeight, 1, 2, 3);
  }
  return 0;
}
