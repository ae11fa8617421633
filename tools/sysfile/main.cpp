// orvalle-sysfile: makes a fresh system file (a game ships one as sav/sysfile.org so that its
// first start needs no warning) and shows the fields of an existing one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/CDataPaths.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "tools/common/WriteProblem.h"

namespace {

// Pairs a command-line setting name with the offset that SetInt and GetInt use for it in the
// system file.
struct SField {
  const char* name;
  int offset;
};
// The settings that make accepts as NAME=VALUE and the usage lists; show prints a longer set from
// its own table.
const SField kFields[] = {{"window-x", CSystemFile::kWindowX},         {"window-y", CSystemFile::kWindowY},
                          {"full-screen", CSystemFile::kFullScreen},   {"direct-sound", CSystemFile::kDirectSound},
                          {"message-speed", CSystemFile::kMessageSpeed}, {"skip-unread", CSystemFile::kSkipUnread},
                          {"font-choice", CSystemFile::kFontChoice},   {"no-catch-up", CSystemFile::kNoCatchUp},
                          {"cd-music", CSystemFile::kCdMusic},         {"auto-message", CSystemFile::kAutoMessage},
                          {"music-level", CSystemFile::kWaveMusicLevel}, {"sound-level", CSystemFile::kWaveSoundLevel},
                          {"voice-level", CSystemFile::kWaveVoiceLevel}, {"cd-level", CSystemFile::kWaveCdLevel}};

int Make(const std::string& out, int argc, char** argv) {
  std::filesystem::path target(out);
  // An output without a directory part, such as "sysfile.org", uses the current directory ".".
  std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  CDataPaths::SetSaveRoot(dir);
  CSystemFile file;
  file.MakeDefaults();
  // NAME=VALUE arguments change single settings of the fresh file.
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    const size_t eq = arg.find('=');
    const SField* field = nullptr;
    for (const SField& f : kFields)
      if (eq != std::string::npos && arg.compare(0, eq, f.name) == 0 && std::strlen(f.name) == eq) field = &f;
    if (!field) {
      std::fprintf(stderr, "orvalle-sysfile: unknown setting %s\n", arg.c_str());
      return 2;
    }
    // atoi gives 0 for a value that is not a number, so "sound-level=abc" sets 0 without
    // complaint.
    file.SetInt(field->offset, std::atoi(arg.c_str() + eq + 1));
  }
  // A shipped file has never been saved: count 0 and the date of making are what the game sees.
  file.SetInt(CSystemFile::kSaveCount, -1);
  std::error_code exists;
  // A missing output directory is reported through WriteProblem on OUT before Save is tried.
  if (!std::filesystem::is_directory(dir, exists)) {
    std::fprintf(stderr, "orvalle-sysfile: %s\n", WriteProblem(out).c_str());
    return 1;
  }
  if (!file.Save()) {
    std::fprintf(stderr, "orvalle-sysfile: cannot write into %s\n", dir.c_str());
    return 1;
  }
  std::error_code ec;
  // Moves the saved sysfile.sav to the name asked for; a failed rename is reported as a failure to
  // write OUT.
  std::filesystem::rename(dir + "/sysfile.sav", target, ec);
  if (ec) {
    std::fprintf(stderr, "orvalle-sysfile: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

// Load reads sysfile.sav under the save root, so the file is first copied under that name into a
// scratch directory beside it. That directory is removed right after Load, whatever the outcome.
// Failures to create or copy are not checked here; the result of Load is.
int Show(const std::string& in) {
  std::filesystem::path source(in);
  std::string dir = source.parent_path().empty() ? "." : source.parent_path().string();
  std::string copy = dir + "/.orvalle-sysfile-view";
  std::error_code ec;
  std::filesystem::create_directories(copy, ec);
  std::filesystem::copy_file(source, copy + "/sysfile.sav", std::filesystem::copy_options::overwrite_existing, ec);
  CDataPaths::SetSaveRoot(copy);
  CSystemFile file;
  // A damaged file is refused below as a whole; what the loader met adds nothing to that.
  CProblemList problems;
  const bool loaded = file.Load(problems);
  std::filesystem::remove_all(copy, ec);
  if (!loaded || file.WasDamaged()) {
    std::fprintf(stderr, "orvalle-sysfile: %s is not a readable system file\n", in.c_str());
    return 1;
  }
  struct Field {
    const char* name;
    int offset;
  } fields[] = {{"window x", CSystemFile::kWindowX},        {"window y", CSystemFile::kWindowY},
                {"full screen", CSystemFile::kFullScreen},  {"direct sound", CSystemFile::kDirectSound},
                {"save count", CSystemFile::kSaveCount},    {"music level (wave)", CSystemFile::kWaveMusicLevel},
                {"sound level (wave)", CSystemFile::kWaveSoundLevel},
                {"voice level (wave)", CSystemFile::kWaveVoiceLevel},
                {"cd level (wave)", CSystemFile::kWaveCdLevel}, {"music level (ds)", CSystemFile::kDsMusicLevel},
                {"sound level (ds)", CSystemFile::kDsSoundLevel}, {"voice level (ds)", CSystemFile::kDsVoiceLevel},
                {"cd level (ds)", CSystemFile::kDsCdLevel},  {"message speed", CSystemFile::kMessageSpeed},
                {"skip unread", CSystemFile::kSkipUnread},   {"font choice", CSystemFile::kFontChoice},
                {"no catch-up", CSystemFile::kNoCatchUp},    {"use face name", CSystemFile::kUseFaceName},
                {"cd music", CSystemFile::kCdMusic},         {"auto message", CSystemFile::kAutoMessage}};
  // The save time is six ints at kSaveTime offsets 0, 4, 8, 16, 20 and 24, printed as
  // year-month-day hour:minute:second; offset 12 is not shown.
  std::printf("saved %04d-%02d-%02d %02d:%02d:%02d\n", file.GetInt(CSystemFile::kSaveTime),
              file.GetInt(CSystemFile::kSaveTime + 4), file.GetInt(CSystemFile::kSaveTime + 8),
              file.GetInt(CSystemFile::kSaveTime + 16), file.GetInt(CSystemFile::kSaveTime + 20),
              file.GetInt(CSystemFile::kSaveTime + 24));
  for (const auto& f : fields) std::printf("%-20s %d\n", f.name, file.GetInt(f.offset));
  std::printf("%-20s %s\n", "surname", Utf8FromSjis(file.GetText(CSystemFile::kSurname)).c_str());
  std::printf("%-20s %s\n", "given name", Utf8FromSjis(file.GetText(CSystemFile::kGivenName)).c_str());
  std::printf("%-20s %s\n", "face name", Utf8FromSjis(file.GetText(CSystemFile::kFaceName)).c_str());
  // System variables 0 to 99 are printed as variables 200 to 299, and only when they are not zero.
  for (int i = 0; i < 100; ++i)
    if (file.GetSystemVar(i)) std::printf("variable %d = %d\n", 200 + i, file.GetSystemVar(i));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  // --help or -h anywhere on the line wins over any command.
  for (int i = 1; i < argc; ++i) help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
  // make needs at least OUT, with any number of settings after it; show takes exactly one file.
  if (!help && argc >= 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], argc - 3, argv + 3);
  if (!help && argc == 3 && std::strcmp(argv[1], "show") == 0) return Show(argv[2]);
  std::string usage =
      "usage: orvalle-sysfile make OUT.org [SETTING=VALUE ...]\n"
      "       orvalle-sysfile show FILE\n"
      "  make  write a fresh system file (a game ships it as sav/sysfile.org); settings:\n";
  // The list of settings is built from kFields, so the usage always names exactly the settings
  // make accepts.
  for (const SField& f : kFields) usage += std::string("          ") + f.name + "=N\n";
  usage += "  show  print the fields of a system file\n"
           "  --help  show this help\n";
  std::fputs(usage.c_str(), help ? stdout : stderr);
  return help ? 0 : 2;
}
