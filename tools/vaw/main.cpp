// orvalle-vaw: makes the game's `vaw` sounds from WAV or Ogg Vorbis files and turns them back
// into WAV.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Endian.h"
#include "platform/audio/CWavWriter.h"
#include "platform/audio/CWaveImage.h"
#include "tools/common/WriteProblem.h"
#include "tools/vaw/CVawWriter.h"

namespace {
const char kUsage[] =
    "usage: orvalle-vaw encode [--kind 0|1|ogg] [--quality Q] [--rate HZ] [--mono] IN.wav|IN.ogg OUT.vaw\n"
    "       orvalle-vaw decode IN.vaw OUT.wav\n"
    "       orvalle-vaw info IN.vaw\n"
    "  encode  make a vaw sound: --kind 0 plain PCM, 1 the 4-bit delta coding (lossless, the default),\n"
    "          ogg Ogg Vorbis; --quality Q the Vorbis quality -0.1..1 (default 0.3); --rate HZ resample;\n"
    "          --mono mix down to one channel\n"
    "  decode  turn a vaw sound back into WAV\n"
    "  info    print a vaw sound's kind, rate, channels and length\n"
    "  --help  show this help\n"
    "Sounds for the DirectSound route are played as 22050 Hz mono: give --rate 22050 --mono.\n";

// Reads the whole file into bytes; false only when it cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Decodes a whole Ogg Vorbis file, opened again by path, into interleaved 16-bit samples. The
// format comes from the current link's info, and only one or two channels are taken.
PcmClipPtr ReadOgg(const std::string& path, std::string& error) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    error = "not a readable Ogg Vorbis file";
    return nullptr;
  }
  vorbis_info* info = ov_info(&file, -1);
  auto clip = std::make_shared<CPcmClip>();
  clip->channels = info ? info->channels : 0;
  clip->rate = info ? static_cast<int>(info->rate) : 0;
  if (clip->channels < 1 || clip->channels > 2) {
    ov_clear(&file);
    error = "only one or two channels are supported";
    return nullptr;
  }
  char buffer[8192];
  int section = 0;
  long n;
  // ov_read is asked for 16-bit signed samples; 0 ends the loop, and a negative result, a gap in
  // the stream, is skipped so reading goes on.
  while ((n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0) {
    if (n < 0) continue;
    // Asked for little-endian 16-bit samples.
    for (long i = 0; i + 1 < n; i += 2)
      clip->samples.push_back(static_cast<std::int16_t>(ReadLE16(reinterpret_cast<const std::uint8_t*>(buffer + i))));
  }
  ov_clear(&file);
  return clip;
}

// Linear resampling and down-mixing for the fixed-format route.
PcmClipPtr Convert(const CPcmClip& in, int rate, bool mono) {
  auto out = std::make_shared<CPcmClip>();
  out->channels = mono ? 1 : in.channels;
  out->rate = rate > 0 ? rate : in.rate;
  const int inFrames = in.Frames();
  const long long outFrames = inFrames > 0 ? static_cast<long long>(inFrames) * out->rate / in.rate : 0;
  out->samples.resize(static_cast<std::size_t>(outFrames * out->channels));
  auto at = [&](int frame, int c) -> float {
    // Frames past the end read as the last frame, so interpolating the final output frame never
    // reads beyond the samples.
    frame = std::min(frame, inFrames - 1);
    // From stereo to mono the two channels are averaged; otherwise the channel index is clamped to
    // the input's last channel.
    if (mono && in.channels == 2)
      return (in.samples[static_cast<std::size_t>(frame) * 2] + in.samples[static_cast<std::size_t>(frame) * 2 + 1]) / 2.0f;
    return in.samples[static_cast<std::size_t>(frame) * in.channels + std::min(c, in.channels - 1)];
  };
  for (long long i = 0; i < outFrames; ++i) {
    // Each output frame interpolates between the two input frames around its position: from 22050
    // Hz to 44100 Hz, output frame 3 has pos 1.5, so f is 1, frac is 0.5, and the value is the
    // midpoint of frames 1 and 2.
    const double pos = static_cast<double>(i) * in.rate / out->rate;
    const int f = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - f);
    for (int c = 0; c < out->channels; ++c) {
      const float v = at(f, c) + (at(f + 1, c) - at(f, c)) * frac;
      out->samples[static_cast<std::size_t>(i * out->channels + c)] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
  }
  return out;
}

// Options follow "encode" and must begin with "--"; --kind, --quality and --rate take the next
// argument, and one without a following argument prints the usage. Without --kind the delta coding
// '1' is used.
int Encode(int argc, char** argv) {
  char kind = '1';
  float quality = 0.3f;
  int rate = 0;
  bool mono = false;
  int i = 2;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    const std::string option = argv[i];
    if (option == "--mono") {
      mono = true;
    } else if (i + 1 < argc && option == "--kind") {
      const std::string k = argv[++i];
      // "ogg" becomes the kind letter 'V'; any unknown value stops with status 2.
      kind = k == "ogg" ? 'V' : k == "0" ? '0' : k == "1" ? '1' : 0;
      if (!kind) {
        std::fprintf(stderr, "orvalle-vaw: unknown kind %s\n", k.c_str());
        return 2;
      }
    } else if (i + 1 < argc && option == "--quality") {
      // strtof is not checked, so a value that is not a number gives quality 0.
      quality = std::strtof(argv[++i], nullptr);
    } else if (i + 1 < argc && option == "--rate") {
      rate = std::atoi(argv[++i]);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // After the options exactly IN and OUT must remain.
  if (argc - i != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string in = argv[i], out = argv[i + 1];
  std::string bytes, error;
  if (!ReadFile(in, bytes)) {
    std::fprintf(stderr, "orvalle-vaw: cannot read %s\n", in.c_str());
    return 1;
  }
  // A file starting with "OggS" goes to the Vorbis reader; anything else is decoded as a WAVE
  // image.
  PcmClipPtr clip = bytes.compare(0, 4, "OggS") == 0
                        ? ReadOgg(in, error)
                        : CWaveImage::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
  if (!clip) {
    std::fprintf(stderr, "orvalle-vaw: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  // The clip is resampled or mixed down only when --rate or --mono is given.
  if (rate > 0 || mono) clip = Convert(*clip, rate, mono);
  const std::string vaw = CVawWriter::Build(kind, *clip, error, quality);
  if (vaw.empty()) {
    std::fprintf(stderr, "orvalle-vaw: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  if (!WriteFile(out, vaw)) {
    std::fprintf(stderr, "orvalle-vaw: %s\n", WriteProblem(out).c_str());
    return 1;
  }
  return 0;
}

// Serves both decode and info: with out null it prints a summary and writes nothing.
int Decode(const std::string& in, const std::string* out) {
  std::string bytes, error;
  if (!ReadFile(in, bytes)) {
    std::fprintf(stderr, "orvalle-vaw: cannot read %s\n", in.c_str());
    return 1;
  }
  char kind = 0;
  PcmClipPtr clip = CVawWriter::Read(bytes, error, &kind);
  if (!clip) {
    std::fprintf(stderr, "orvalle-vaw: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  if (!out) {
    const char* body = kind == '0' ? "plain PCM" : kind == '1' ? "4-bit delta coding" : "Ogg Vorbis";
    std::printf("%s: kind '%c' (%s), %d Hz, %d channel(s), %d frames, %d ms\n", in.c_str(), kind, body, clip->rate,
                clip->channels, clip->Frames(), static_cast<int>(static_cast<long long>(clip->Frames()) * 1000 / clip->rate));
    return 0;
  }
  if (!WriteFile(*out, CWavWriter::Image(clip->samples.data(), clip->samples.size(), clip->channels, clip->rate))) {
    std::fprintf(stderr, "orvalle-vaw: %s\n", WriteProblem(*out).c_str());
    return 1;
  }
  return 0;
}
}  // namespace

// --help or -h anywhere prints the usage to stdout and exits 0; decode needs exactly IN and OUT,
// info exactly IN, and encode checks its own arguments.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "encode") return Encode(argc, argv);
  if (command == "decode" && argc == 4) {
    const std::string out = argv[3];
    return Decode(argv[2], &out);
  }
  if (command == "info" && argc == 3) return Decode(argv[2], nullptr);
  std::fputs(kUsage, stderr);
  return 2;
}
