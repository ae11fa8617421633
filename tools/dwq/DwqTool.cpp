// orvalle-dwq: converts PNG pictures to DWQ files and back, and shows DWQ headers.
//
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/CDwqReader.h"
#include "graphics/CPicture.h"
#include "platform/CFileHandle.h"
#include "platform/Endian.h"
#include "platform/CPngFile.h"
#include "tools/common/WriteProblem.h"
#include "tools/dwq/CDwqWriter.h"

namespace {
// Printed on stdout for --help and on stderr for usage errors; each subcommand name begins an
// indented line, which the help test relies on.
const char kUsage[] =
    "usage: orvalle-dwq encode [--kind 0|3|5|7] [--quality N] [--dither] [--mask-file [--mask-kind 0|3]] IN.png OUT.dwq\n"
    "       orvalle-dwq decode IN.dwq OUT.png [--mask MASK.dwq]\n"
    "       orvalle-dwq info FILE.dwq\n"
    "  encode  make a DWQ picture from a PNG; kinds: 0 paletted bitmap, 3 paletted bitmap with the\n"
    "          PNG's alpha as its mask (the default), 5 JPEG, 7 JPEG with a mask\n"
    "          --quality N   JPEG quality 1..100 (default 92)\n"
    "          --dither      dither when a paletted kind reduces more than 256 colours (off by default)\n"
    "          --mask-file   also write the alpha as a separate mask file OUTm.dwq\n"
    "          --mask-kind K that mask file's kind: 0 plain rows, 3 coded rows (the default)\n"
    "  decode  write a DWQ picture (and --mask MASK.dwq, a separate mask) as a PNG\n"
    "  info    print a DWQ file's header and whether it reads\n"
    "  --help  show this help\n";

// More colours than this in a paletted picture: most likely a photograph or a gradient.
constexpr int kPhotoColours = 4096;

// Exit 2 marks a usage error; failures while reading or writing files exit with 1 instead.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Success means the stream is still good after the write, so a missing folder or a short write
// gives false.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Only a file that cannot be opened counts as a failure here.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// "dir/name.dwq" -> "dir/namem.dwq", the separate mask beside its picture.
std::string MaskPathFor(const std::string& path) {
  // A dot that comes before the last slash belongs to a folder name, so "out.d/pic" gives
  // "out.d/picm" instead of inserting before that dot.
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "m";
  return path.substr(0, dot) + "m" + path.substr(dot);
}

// Options and the two file names may come in any order. An option that needs a value but comes
// last falls through to the unknown-option branch and gives usage.
int Encode(int argc, char** argv) {
  char kind = '3', maskKind = '3';
  int quality = 92;
  bool maskFile = false, dither = false;
  std::vector<std::string> files;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--kind" && i + 1 < argc) {
      // Only the first character of the value is kept, so "--kind 35" means kind '3'.
      kind = argv[++i][0];
    } else if (a == "--quality" && i + 1 < argc) {
      // atoi gives 0 for a value that is not a number, which the range check below then rejects.
      quality = std::atoi(argv[++i]);
    } else if (a == "--dither") {
      dither = true;
    } else if (a == "--mask-file") {
      maskFile = true;
    } else if (a == "--mask-kind" && i + 1 < argc) {
      maskKind = argv[++i][0];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  // strchr also matches the terminating zero, so an empty --kind value would pass it; the separate
  // kind == '\0' test rejects that case.
  if (files.size() != 2 || std::strchr("0357", kind) == nullptr || kind == '\0' || quality < 1 || quality > 100)
    return Usage();
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;
  int width = 0, height = 0;
  std::string error;
  if (!CPngFile::Read(files[0], pixels, alpha, width, height, &error)) {
    std::fprintf(stderr, "orvalle-dwq: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  CDwqWriter::SOptions options;
  options.quality = quality;
  options.palette.dither = dither;
  CDwqWriter::SReport report;
  // Write gets the PNG's alpha for the mask of kinds '3' and '7', and reports the distinct colour
  // count of a paletted picture.
  if (!CDwqWriter::Write(kind, pixels.data(), alpha.data(), width, height, bytes, options, &error, &report)) {
    std::fprintf(stderr, "orvalle-dwq: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // report.colours stays 0 for the JPEG kinds, so only a paletted picture with more colours than
  // the limit is reported; beyond 4096 colours a JPEG kind is suggested as well.
  if (report.colours > options.palette.maxColours) {
    std::fprintf(stderr, "orvalle-dwq: %s: %d colours reduced to %d%s\n", files[0].c_str(), report.colours,
                 options.palette.maxColours, dither ? " (dithered)" : "");
    if (report.colours > kPhotoColours)
      std::fprintf(stderr,
                   "orvalle-dwq: %s: so many colours look like a photograph or a gradient; the JPEG kinds keep "
                   "them (--kind 5, or 7 with a mask)\n",
                   files[0].c_str());
  }
  if (!WriteFile(files[1], bytes)) {
    std::fprintf(stderr, "orvalle-dwq: %s\n", WriteProblem(files[1]).c_str());
    return 1;
  }
  // The mask file is written after the picture, at the same path with an m before the extension.
  if (maskFile) {
    const std::string maskPath = MaskPathFor(files[1]);
    if (!WriteFile(maskPath, CDwqWriter::WriteMaskFile(alpha.data(), width, height, maskKind))) {
      std::fprintf(stderr, "orvalle-dwq: %s\n", WriteProblem(maskPath).c_str());
      return 1;
    }
  }
  return 0;
}

int Decode(int argc, char** argv) {
  std::vector<std::string> files;
  std::string maskPath;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mask" && i + 1 < argc)
      maskPath = argv[++i];
    else if (!a.empty() && a[0] == '-')
      return Usage();
    else
      files.push_back(a);
  }
  if (files.size() != 2) return Usage();
  CPicture picture;
  // The file is closed right after loading, before the result is checked; the error text comes
  // from CDwqReader::LastError.
  CFileHandle f(std::fopen(files[0].c_str(), "rb"));
  if (!f) {
    std::fprintf(stderr, "orvalle-dwq: cannot open %s\n", files[0].c_str());
    return 1;
  }
  const bool ok = picture.LoadFromFile(f.get(), false);
  f.reset();
  if (!ok) {
    std::fprintf(stderr, "orvalle-dwq: %s: %s\n", files[0].c_str(), CDwqReader::LastError());
    return 1;
  }
  if (!maskPath.empty()) {
    CFileHandle m(std::fopen(maskPath.c_str(), "rb"));
    // A mask that cannot be opened and one that does not read share one message; m decides which
    // text is printed.
    if (!m || !picture.LoadMaskFromFile(m.get())) {
      std::fprintf(stderr, "orvalle-dwq: %s: %s\n", maskPath.c_str(), m ? CDwqReader::LastError() : "cannot open");
      return 1;
    }
  }
  // The pixels are passed with a pitch equal to the width, and the picture's mask goes along as
  // the PNG's alpha.
  if (!CPngFile::WriteRgb(files[1], picture.Pixels(), picture.Width(), picture.Height(), picture.Width(),
                          picture.Mask())) {
    std::fprintf(stderr, "orvalle-dwq: %s\n", WriteProblem(files[1]).c_str());
    return 1;
  }
  return 0;
}

// Prints the header fields read straight from the bytes, then tries a full load to tell whether
// the file reads.
int Info(int argc, char** argv) {
  if (argc != 1) return Usage();
  std::vector<std::uint8_t> b;
  if (!ReadFile(argv[0], b)) {
    std::fprintf(stderr, "orvalle-dwq: cannot open %s\n", argv[0]);
    return 1;
  }
  std::printf("file: %s (%zu bytes)\n", argv[0], b.size());
  if (b.size() < 64) {
    std::printf("too short for a DWQ header\n");
    return 1;
  }
  const char kind = static_cast<char>(b[57]);
  // Any kind character other than '3', '5' or '7' is named a plain bitmap; unprintable characters
  // are shown as '?'.
  const char* kindName = kind == '3' ? "coded bitmap + mask" : kind == '5' ? "JPEG" : kind == '7' ? "JPEG + mask" : "plain bitmap";
  std::printf("kind: '%c' (%s)\n", kind >= 32 && kind < 127 ? kind : '?', kindName);
  std::printf("picture part: %u bytes\n", ReadLE32(&b[32]));
  std::printf("header size: %d x %d\n", ReadLE32s(&b[36]), ReadLE32s(&b[40]));
  // Paletted kinds have a bitmap header right after the 64-byte file header; a stored colour count
  // of 0 is shown as 256.
  if (kind != '5' && kind != '7' && b.size() >= 64 + 54) {
    const std::uint8_t* h = &b[64];
    std::printf("bitmap: %d x %d, %d bits, %u palette entries\n", ReadLE32s(h + 18), ReadLE32s(h + 22), ReadLE16(h + 28),
                ReadLE32(h + 46) ? ReadLE32(h + 46) : 256);
  }
  CPicture picture;
  CFileHandle f(std::fopen(argv[0], "rb"));
  const bool ok = f && picture.LoadFromFile(f.get(), false);
  f.reset();
  if (!ok) {
    std::printf("reads: no (%s)\n", CDwqReader::LastError());
    return 1;
  }
  int l, r, t, bt;
  picture.GetOpaqueBox(l, r, t, bt);
  std::printf("reads: %d x %d, mask %s, opaque box left %d right %d top %d bottom %d\n", picture.Width(), picture.Height(),
              picture.HasMask() ? "yes" : "no", l, r, t, bt);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // --help or -h anywhere on the line wins over everything else, even after a subcommand, so
  // "encode --help" prints the same help.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  // The subcommand is the first argument, and each handler sees only the arguments after it; an
  // unknown subcommand is a usage error.
  const std::string command = argv[1];
  if (command == "encode") return Encode(argc - 2, argv + 2);
  if (command == "decode") return Decode(argc - 2, argv + 2);
  if (command == "info") return Info(argc - 2, argv + 2);
  return Usage();
}
