#pragma once
// The folder a demo picture generator writes its PNG files into, named by its one command-line
// argument; complaints go to stderr under the generator's name.
#include <string>

#include "demo/common/CDemoCanvas.h"

class CPictureFolder {
 public:
  // The folder is the command line's only argument; without it the usage is printed and the
  // program ends with status 2, before anything is drawn.
  CPictureFolder(const char* program, int argc, char** argv);
  // A folder named by the caller, for tools that draw these pictures among other work.
  CPictureFolder(std::string program, std::string folder);

  // Writes FOLDER/name.png, with its alpha plane when withAlpha; false after a complaint.
  bool Save(const std::string& name, const CDemoCanvas& picture, bool withAlpha) const;
  // Prints the message to stderr under the generator's name.
  void Complain(const std::string& message) const;

 private:
  std::string m_program;
  std::string m_folder;
};
