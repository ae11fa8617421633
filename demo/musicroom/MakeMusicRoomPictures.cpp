// orvalle_demo_musicroom OUTDIR: writes the pictures as PNG files into OUTDIR.
#include "demo/musicroom/MusicRoomPictures.h"

int main(int argc, char** argv) {
  const CPictureFolder folder("orvalle_demo_musicroom", argc, argv);
  return DrawMusicRoomPictures(folder) ? 0 : 1;
}
