// Layout files on arbitrary bytes. The first byte picks the screen, whose room for cells the
// reader is built with; the rest is the file, read as the screens read theirs, and then looked up
// for keys the screens ask for, numbered keys included.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/CTextList.h"
#include "platform/CProblemList.h"

namespace {

// The cells each screen reads its layout with, as in the screens' own reads.
constexpr int kRooms[] = {8, 16, 32, 64, 512};

const char* const kKeys[] = {
    "backMode", "cursorDeltaX", "cursorDeltaY", "cursorFileName", "cursorSizeX", "cursorSizeY",
    "customMessageSpeed", "defaultFadeInColorB", "defaultFadeInColorG", "defaultFadeInColorR", "defaultFadeInTime",
    "defaultFadeOutColorB", "defaultFadeOutColorG", "defaultFadeOutColorR", "defaultFadeOutTime", "defaultKeepTime",
    "defaultUseBGColor", "filenameBG", "filenameBar", "filenameButton", "filenameCheckBox", "filenameRadioButton",
    "fillColorB", "fillColorG", "fillColorR", "fontSize", "logoNumber", "menuNextX", "menuNextY", "menuNumberX",
    "menuNumberY", "menuPrintX", "menuPrintY", "menuSizeX", "menuSizeY", "messageNextY", "messagePrintX",
    "messagePrintY", "nameColorChangeFlag", "nameColorFileName", "nextMode", "nextY", "noVoiceWait",
    "optionButtonPrintFlag", "printLines", "printX", "printY", "radioButtonCustomFlag", "radioButtonNextX",
    "radioButtonNextY", "radioButtonPrintX", "radioButtonPrintY", "radioButtonSizeX", "radioButtonSizeY",
    "sceneButtonPrintFlag", "useCustomBGColorFlag", "useCustomColorFlag", "useCustomFileFlag", "useCustomSkipFlag",
    "useCustomTimeFlag", "voiceCheckBoxCustomFlag", "voiceCheckBoxHorizenFlag", "voiceCheckBoxNextX",
    "voiceCheckBoxNextY", "voiceCheckBoxNumberX", "voiceCheckBoxNumberY", "voiceCheckBoxSizeX", "voiceCheckBoxSizeY",
    "voiceCheckBoxStartX", "voiceCheckBoxStartY", "voiceCutButtonFlag", "voiceCutButtonNumber", "volumeSizeX",
    "volumeSizeY"};
const char* const kNumbered[] = {"radioButtonPrintX%d", "radioButtonPrintY%d", "voiceCheckBoxPrintX%d",
                                 "voiceCheckBoxPrintY%d", "filename%d", "messageSpeed%d"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int room = size > 0 ? kRooms[data[0] % (sizeof kRooms / sizeof kRooms[0])] : 32;
  const char* text = size > 0 ? reinterpret_cast<const char*>(data) + 1 : "";
  CTextList layout(2 * room);
  CProblemList problems;
  layout.ReadFromMemory(text, size > 0 ? size - 1 : 0, problems);
  int value = 0;
  std::string out;
  char small[8];
  long sink = 0;
  // A handful of the screens' keys, chosen by the input: each lookup walks the same code.
  constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
  for (std::size_t i = 0; i < 6; ++i) {
    const char* key = kKeys[(size > i ? data[size - 1 - i] : i) % kKeyCount];
    if (layout.GetInt(value, key)) sink += value;
    if (layout.GetString(out, key)) sink += static_cast<long>(out.size());
    if (layout.GetString(small, sizeof small, key) && std::strlen(small) >= sizeof small) __builtin_trap();
  }
  char key[48];
  const int number = size > 1 ? data[1] % 12 : 0;
  for (const char* pattern : kNumbered) {
    std::snprintf(key, sizeof key, pattern, number);
    if (layout.GetInt(value, key)) sink += value;
  }
  return sink == 42 ? 0 : 0;
}
