// orvalle: plays the game whose data lies in the working directory (or --data DIR).
#include <cstdio>
#include <memory>
#include <string>

#include "app/CApplication.h"
#include "app/CCommandLine.h"
#include "app/CIniOptions.h"
#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "platform/CMessages.h"
#include "platform/CTextCodec.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/sdl/CSdlAudioOutput.h"
#include "platform/sdl/CSdlPlatform.h"

int main(int argc, char** argv) {
  SOptions options;
  std::string error;
  if (!CCommandLine::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "orvalle: %s\n%s", error.c_str(), CCommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(CCommandLine::Usage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("orvalle %s\n", ORVALLE_VERSION);
    return 0;
  }
  ELanguage language = LanguageFromEnvironment();
  if (!options.language.empty() && !ParseLanguage(options.language, language)) language = ELanguage::kEnglish;
  SetLanguage(language);
  if (!CApplication::PrepareFolders(options, error)) {
    // A player who started the program from the desktop sees no terminal: show it in a dialog
    // too (headless, the dialog goes to stderr).
    std::fprintf(stderr, "orvalle: %s\n", error.c_str());
    if (!options.headless) {
      CSdlPlatform platform(SSdlOptions{false, options.scale, options.verbose});
      std::string ignored;
      if (platform.Init(ignored)) platform.MessageBox(SjisFromUtf8(error).c_str(), "Orvalle", MB_OK | MB_ICONHAND);
    }
    return 2;
  }
  // The settings file is read with the folders; it fills in what the command line left out.
  CIniOptions::Apply(CRegistry::Instance(), options);
  if (!options.language.empty() && ParseLanguage(options.language, language)) SetLanguage(language);
  CRunOptions& run = CRunOptions::Get();
  run.headless = options.headless;
  run.verbose = options.verbose;
  run.trace = options.trace;
  run.author = options.author;
  run.mute = options.mute || options.headless;
  run.audioCapture = options.audioCapture;
  run.soundFont = options.soundFont;
  run.fontFile = options.fontFile;
  run.textOut = options.textOut;
  run.copyLines = options.copyLines;
  run.speak = options.speak;
  run.screenshotDir = options.screenshotDir;
  run.quitAtGameEnd = options.headless && options.frames < 0;
  CSdlPlatform platform(SSdlOptions{options.headless, options.scale, options.verbose});
  if (!platform.Init(error)) {
    std::fprintf(stderr, "orvalle: %s\n", error.c_str());
    return 2;
  }
  InstallPlatform(&platform);
  // The sound output must be in place before the engine is made and outlive it.
  std::unique_ptr<CAudioOutput> audio = CreateAudioOutput(run.mute, run.headless, run.audioCapture);
  InstallAudioOutput(audio.get());
  int result;
  {
    CApplication app(options);
    if (app.OpenInputFiles(error)) {
      result = app.Run();
    } else {
      std::fprintf(stderr, "orvalle: %s\n", error.c_str());
      result = 2;
    }
  }
  InstallAudioOutput(nullptr);
  audio.reset();
  InstallPlatform(nullptr);
  return result;
}
