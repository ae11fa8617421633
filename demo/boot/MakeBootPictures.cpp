// orvalle_demo_boot OUTDIR: writes the pictures as PNG files into OUTDIR.
#include "demo/boot/BootPictures.h"

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_boot", argc, argv);
  return DrawBootPictures(folder) ? 0 : 1;
}
