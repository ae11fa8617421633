#pragma once
// Kind 79: a full-screen movie: frame f of movie p1 is the file "dwq\an\an%d%d%d%d%d%d.dwq"
// (three digits of the movie, three of the frame), a plain paletted bitmap written straight
// into the back buffer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/CEffect.h"
#include "platform/CFileHandle.h"

class CMovieEffect : public CEffect {
 public:
  CMovieEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  // The file of a frame.
  static void FramePath(int movie, int frame, char* path, int size);

 private:
  // Reads a frame into m_frame; false when the file is missing or not a frame of the screen.
  bool ReadFrame(const char* path);
  // Opens a frame by the host path of the movie folder found once, so that a frame costs no
  // path lookup; a file of another letter case is looked up the usual way.
  CFileHandle OpenFrame(const char* path);

  std::vector<std::uint32_t> m_frame;  // the last frame read, screen-sized
  std::vector<std::uint8_t> m_row;
  std::string m_folder, m_folderRoot, m_file;  // host path of "dwq\an", the data root it was found in
  int m_movie = -1, m_shown = -1;
  bool m_valid = false, m_folderLooked = false;
};
