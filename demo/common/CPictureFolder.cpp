/*
 * Keeps a generator's name and output folder. It builds each picture's path from the folder and
 * reports failures on stderr under the name.
 */
#include "demo/common/CPictureFolder.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

CPictureFolder::CPictureFolder(const char* program, int argc, char** argv) : m_program(program) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", program);
    std::exit(2);
  }
  m_folder = argv[1];
}

CPictureFolder::CPictureFolder(std::string program, std::string folder)
    : m_program(std::move(program)), m_folder(std::move(folder)) {}

bool CPictureFolder::Save(const std::string& name, const CDemoCanvas& picture, bool withAlpha) const {
  // For example, folder "out" and name "cg_ha01" give "out/cg_ha01.png".
  const std::string path = m_folder + "/" + name + ".png";
  if (picture.WritePng(path, withAlpha)) return true;
  Complain("cannot write " + path);
  return false;
}

void CPictureFolder::Complain(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n", m_program.c_str(), message.c_str());
}
