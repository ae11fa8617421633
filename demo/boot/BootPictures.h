#pragma once
// The drawing behind orvalle_demo_boot, shared with the game skeleton tool (orvalle-newgame).
#include "demo/common/CPictureFolder.h"

// Writes the pictures as PNG files into the folder; false after a complaint.
bool DrawBootPictures(const CPictureFolder& folder);
