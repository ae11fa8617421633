// orvalle-newgame: writes the sources of a new, working game into a folder, ready for
// orvalle-build-game.
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/newgame/CGameSkeleton.h"

namespace {

// Printed to stdout for --help or -h, and to stderr on misuse.
const char kUsage[] =
    "usage: orvalle-newgame DIR\n"
    "Writes a small working game into DIR (new or empty): the project game.orp, the system script\n"
    "sys.ors, the story story.ors, the screens' layout files in init/, the lists in kvrdir/ and the\n"
    "pictures as PNG files in pictures/ with pictures/pictures.txt. Build and play it with\n"
    "  orvalle-build-game DIR OUT\n"
    "  orvalle --data OUT\n"
    "docs/authoring.md tells what each file is for.\n";

}  // namespace

// Exit codes: 0 for success or help, 2 for misuse or a refused folder, 1 when writing fails.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Any single argument that starts with '-' and is not a help flag is treated as a usage error
  // rather than as a folder name.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  // Checked before Write, so a folder that is not empty is refused before any file is touched.
  if (!CGameSkeleton::CanWriteInto(argv[1], error)) {
    std::fprintf(stderr, "orvalle-newgame: %s\n", error.c_str());
    return 2;
  }
  if (!CGameSkeleton().Write(argv[1], error)) {
    std::fprintf(stderr, "orvalle-newgame: %s\n", error.c_str());
    return 1;
  }
  std::printf("orvalle-newgame: a new game is in %s; build it with: orvalle-build-game %s OUT\n", argv[1], argv[1]);
  return 0;
}
