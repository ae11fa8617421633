// orvalle_demo_interface OUTDIR: writes the pictures as PNG files into OUTDIR.
#include "demo/interface/InterfacePictures.h"

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_interface", argc, argv);
  return DrawInterfacePictures(folder) ? 0 : 1;
}
