// orvalle_demo_choices OUTDIR: writes the pictures as PNG files into OUTDIR.
#include "demo/choices/ChoicePictures.h"

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_choices", argc, argv);
  return DrawChoicePictures(folder) ? 0 : 1;
}
