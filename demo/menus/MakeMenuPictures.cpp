// orvalle_demo_menus OUTDIR: writes the pictures as PNG files into OUTDIR.
#include "demo/menus/MenuPictures.h"

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_menus", argc, argv);
  return DrawMenuPictures(folder) ? 0 : 1;
}
