#pragma once
// The screens' identities: every screen has a fixed mode number, which scripts, layout files,
// saves and the screens themselves use to name it.

enum EMode : int {
  kModeNone = -1,
  kModeNothing = 1,
  kModeLogo = 2,
  kModeTitle = 4,
  kModeLoad = 5,
  kModeSave = 6,
  kModeBackLog = 7,
  kModeListenBgm = 8,
  kModeSelectMessage = 9,
  kModePrintMessage = 10,
  kModeConfig = 12,
  kModeSystemMenu = 13,
  kModeOverlap = 14,  // the overlap transition; the layout file is spelt "Overrap"
  kModeExtras = 15,   // the extras menu; its layout file is "omake"
  kModeSelectCgChara = 16,
  kModeSelectCg = 17,
  kModeSelectScene = 18,
  kModeSelectSceneChara = 20,
  kModeCdError = 21,
  kModeSelectPlace = 22,
  kModePrintCg = 23,
  kModePrintCalendar = 30,
  kModeBattle = 50,
  kModeBreeding = 51,
};

inline constexpr int kModeCount = 100;
