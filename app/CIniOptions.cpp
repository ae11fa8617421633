#include "app/CIniOptions.h"

#include "config/CRegistry.h"

void CIniOptions::Apply(const CRegistry& ini, SOptions& o) {
  long long n = 0;
  // The registry has already refused values out of range.
  if (o.scale == 0 && ini.GetNumber("scale", n)) o.scale = static_cast<int>(n);
  // Switches can only be turned on here: the command line has no way to turn them off.
  if (!o.fullScreen && ini.GetNumber("fullscreen", n)) o.fullScreen = n != 0;
  if (!o.mute && ini.GetNumber("mute", n)) o.mute = n != 0;
  auto text = [&](const char* key, std::string& option) {
    if (option.empty()) ini.GetString(key, option);
  };
  text("font", o.fontFile);
  text("soundfont", o.soundFont);
  text("screenshotdir", o.screenshotDir);
  text("language", o.language);
}
