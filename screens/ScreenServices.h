#pragma once
// The services a screen is built with. Each screen keeps only those it uses; none of them is the
// engine, and all of them outlive every screen.

class CBackButton;
class CFont;
class CFramePacing;
class CGalleryControl;
class CInputState;
class CModeControl;
class CMusicRoomControl;
class COverlayControl;
class CPicture;
class CProblemList;
class CSceneControl;
class CSettings;
class CSlotHolder;
class CSoundControl;
class CStoryControl;
class CSystemPictures;
class CTextPrinter;
class CWindowControl;
class UpDownButtonGroup;

struct SScreenServices {
  CInputState* input = nullptr;
  // Two full-screen pictures every screen may use as its background and scratch.
  CPicture* workPicture = nullptr;
  CPicture* workPicture2 = nullptr;
  CModeControl* modes = nullptr;
  CStoryControl* story = nullptr;
  CGalleryControl* galleries = nullptr;
  CSceneControl* scene = nullptr;
  COverlayControl* overlays = nullptr;
  CSoundControl* sound = nullptr;
  CMusicRoomControl* musicRoom = nullptr;
  CWindowControl* window = nullptr;
  CFramePacing* pacing = nullptr;
  CSettings* settings = nullptr;
  CSystemPictures* pictures = nullptr;
  CFont* font = nullptr;
  CTextPrinter* printer = nullptr;
  // The menus' shared back button, scroll arrows and save slots.
  CBackButton* backButton = nullptr;
  UpDownButtonGroup* scrollBar = nullptr;
  CSlotHolder* slots = nullptr;
  // Where a screen's readers (its layout file, its lists) add what went wrong while it is built;
  // the engine shows them once every screen is there. Without a list they go unreported.
  CProblemList* problems = nullptr;
};
