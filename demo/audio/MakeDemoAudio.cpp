// Makes the demo's audio from nothing: effect and system sounds and voiced lines from a few
// oscillators, noise and formant filters; the music as notes; CD tracks rendered from the same
// notes with a simple organ. Everything is deterministic.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tools/vaw/CMidiWriter.h"
#include "tools/vaw/COggVorbisEncoder.h"
#include "tools/vaw/CVawWriter.h"
#include "tools/vaw/CVoicePackWriter.h"

namespace fs = std::filesystem;

namespace {
// Every clip is built at this rate; 0.15 s of Silence is 3307 samples, the fraction dropped.
constexpr int kRate = 22050;
// One full turn in radians, for the sine phases below.
constexpr double kTau = 6.283185307179586;
// Set from the command line in main before any Write, which joins each relative path onto it.
fs::path g_root;
// A fixed seed, so Noise gives the same sequence on each run as long as the draws happen in the
// same order.
std::mt19937 g_random(2001);

void Write(const std::string& rel, const std::string& bytes) {
  const fs::path p = g_root / rel;
  // Creates folders such as "vaw/se" as needed, so the data folder may start empty.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CPcmClip Clip(const std::vector<float>& v, int rate = kRate, int channels = 1) {
  CPcmClip c;
  c.rate = rate;
  c.channels = channels;
  c.samples.reserve(v.size());
  // Clamps to [-1, 1] and scales by 30000, leaving headroom below the 16-bit limit: 0.5 becomes
  // 15000, and 1.4 is cut to 30000.
  for (float x : v) c.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 30000)));
  return c;
}

std::string Vaw(char kind, const std::vector<float>& v) {
  std::string error;
  std::string bytes = CVawWriter::Build(kind, Clip(v), error, 0.1f);
  // On failure the message is printed and the empty string is returned, so Write then leaves an
  // empty file.
  if (bytes.empty()) std::fprintf(stderr, "orvalle-demo-audio: %s\n", error.c_str());
  return bytes;
}

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float Noise() { return std::uniform_real_distribution<float>(-1, 1)(g_random); }

// A tone with an exponential decay and partials (ratio, level).
std::vector<float> Tone(double hz, double seconds, double decay, std::vector<std::pair<double, double>> partials,
                        double level = 0.5) {
  std::vector<float> v = Silence(seconds);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    for (auto [ratio, amp] : partials) s += amp * std::sin(kTau * hz * ratio * t);
    // The attack ramps over 1/400 s, about 55 samples, so a tone never starts with a click; the
    // decay then gives e^-decay per second, e.g. 0.082 after 1 s of the bell.
    const double attack = std::min(1.0, t * 400);
    v[i] = static_cast<float>(level * s * attack * std::exp(-t * decay));
  }
  return v;
}

std::vector<float> Cat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Noise through a one-pole low pass, with an envelope.
std::vector<float> Thump(double seconds, double decay, double smooth, double level) {
  std::vector<float> v = Silence(seconds);
  float y = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // One-pole low pass y += smooth*(x - y): a smaller smooth darkens and quietens the noise,
    // which is why the dull thumps use levels above 1 and rely on Clip's clamp.
    y += static_cast<float>(smooth) * (Noise() - y);
    v[i] = static_cast<float>(level * y * std::exp(-static_cast<double>(i) / kRate * decay));
  }
  return v;
}

// A vowel-like voice: a buzzing source with a pitch contour through three resonances per vowel.
std::vector<float> Speak(const std::string& vowels, double pitch, double rise) {
  static const struct {
    char v;
    double f1, f2, f3;
  } kFormants[] = {{'a', 800, 1200, 2500}, {'i', 300, 2300, 3000}, {'u', 350, 1200, 2300},
                   {'e', 500, 1900, 2600}, {'o', 450, 850, 2600}};
  std::vector<float> out;
  double phase = 0;
  const double syllable = 0.22;
  for (std::size_t k = 0; k < vowels.size(); ++k) {
    // A letter missing from kFormants keeps these neutral resonances.
    double f[3] = {500, 1500, 2500};
    for (const auto& fm : kFormants)
      if (fm.v == vowels[k]) f[0] = fm.f1, f[1] = fm.f2, f[2] = fm.f3;
    // Two-pole resonators, one per formant.
    double y1[3] = {}, y2[3] = {};
    // 0.22 s is 4851 samples per vowel.
    const std::size_t n = static_cast<std::size_t>(syllable * kRate);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      // The pitch glides by `rise` over the whole word, with a 3% vibrato of five cycles per
      // syllable: Speak("oaoueia", 320, 0.25) starts at 320 Hz and ends near 400 Hz.
      const double hz = pitch * (1 + rise * (static_cast<double>(k) + t) / vowels.size()) * (1 + 0.03 * std::sin(kTau * 5 * t));
      phase += hz / kRate;
      // The phase is kept in [0, 1) and carried across syllables, so the buzz continues without a
      // jump.
      phase -= std::floor(phase);
      // A pulse over the first tenth of each cycle, shifted down by 0.1 so its mean is near zero,
      // with a little noise for breath.
      const double source = (phase < 0.1 ? 1.0 : 0.0) - 0.1 + 0.02 * Noise();
      double s = 0;
      for (int j = 0; j < 3; ++j) {
        const double r = 0.97, w = kTau * f[j] / kRate;
        // Two-pole resonator with pole radius 0.97, peaking near f[j]; higher formants are added
        // at 1/2 and 1/3.
        const double y = source + 2 * r * std::cos(w) * y1[j] - r * r * y2[j];
        y2[j] = y1[j];
        y1[j] = y;
        s += y / (j + 1);
      }
      // A half-sine per syllable, zero at both ends, so the formant changes between vowels fall in
      // silence.
      const double env = std::sin(M_PI * t);
      out.push_back(static_cast<float>(0.025 * s * env));
    }
  }
  return out;
}

// The pieces as notes: (key, start beat, beats) melodies over held chords.
struct SPiece {
  const char* name;
  double bpm;
  // The program sent to channel 0 by Midi; CdTrack does not use it.
  int program;
  std::vector<int> melody;  // one note a beat, 0 rests
  std::vector<int> roots;   // a chord root every four beats
};

// The order here fixes the CD track numbers: "title" becomes track02 and "farewell" track10.
const SPiece kPieces[] = {
    {"title", 92, 48, {72, 74, 76, 79, 77, 76, 74, 0, 72, 74, 76, 72, 71, 72, 0, 0}, {60, 57, 53, 55}},
    {"day", 120, 0, {67, 69, 71, 72, 74, 72, 71, 69, 67, 71, 74, 79, 78, 74, 72, 71}, {55, 60, 62, 55}},
    {"night", 72, 89, {69, 0, 72, 71, 69, 0, 64, 0, 65, 67, 69, 67, 64, 0, 0, 0}, {57, 53, 52, 57}},
    // Heard only in the music room so far.
    {"morning", 100, 73, {76, 79, 81, 79, 76, 74, 72, 74, 76, 0, 79, 81, 84, 83, 81, 79}, {60, 65, 67, 60}},
    {"garden", 108, 11, {72, 0, 76, 79, 77, 76, 72, 0, 74, 77, 81, 79, 77, 74, 72, 0}, {53, 60, 55, 53}},
    {"battle", 152, 81, {64, 64, 67, 64, 69, 67, 64, 62, 64, 64, 67, 71, 72, 71, 67, 64}, {52, 52, 48, 50}},
    {"festival", 126, 78, {67, 69, 72, 69, 67, 69, 72, 74, 76, 74, 72, 69, 67, 69, 67, 0}, {60, 53, 55, 60}},
    {"rain", 66, 4, {69, 67, 65, 64, 0, 65, 67, 69, 72, 71, 69, 0, 64, 65, 64, 0}, {57, 53, 48, 52}},
    {"farewell", 80, 40, {79, 77, 76, 74, 72, 0, 74, 76, 77, 76, 74, 72, 71, 72, 0, 0}, {60, 57, 55, 48}},
};

std::string Midi(const SPiece& p) {
  // 480 ticks stand for one beat throughout, so note i of the melody starts at tick i*480.
  CMidiWriter midi(480);
  midi.Tempo(0, p.bpm);
  midi.Program(0, 0, p.program);
  midi.Program(0, 1, 48);
  // Controller 7, channel volume, lowers the chord channel against the melody.
  midi.Controller(0, 1, 7, 70);
  for (std::size_t i = 0; i < p.melody.size(); ++i)
    if (p.melody[i]) midi.Note(static_cast<std::uint32_t>(i * 480), 0, p.melody[i], 96, 440);
  for (std::size_t i = 0; i < p.roots.size(); ++i)
    for (int interval : {0, 4, 7}) midi.Note(static_cast<std::uint32_t>(i * 4 * 480), 1, p.roots[i] - 12 + interval, 64, 4 * 480 - 20);
  return midi.Build();
}

// The same notes as a CD track: a soft organ, stereo.
std::string CdTrack(const SPiece& p) {
  const double beat = 60.0 / p.bpm;
  // One extra second lets the last notes ring out; at 120 bpm, 16 beats give 9 s, 198450 frames.
  const std::size_t frames = static_cast<std::size_t>((p.melody.size() * beat + 1.0) * kRate);
  std::vector<float> left(frames, 0), right(frames, 0);
  auto add = [&](int key, double start, double length, double level, double pan) {
    // Equal temperament with key 69 at 440 Hz: key 72 gives about 523 Hz.
    const double hz = 440 * std::pow(2.0, (key - 69) / 12.0);
    const std::size_t from = static_cast<std::size_t>(start * kRate), n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n && from + i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A 20 ms attack and a 50 ms release; samples past `frames` are dropped.
      const double env = std::min(1.0, t * 50) * std::min(1.0, (length - t) * 20);
      const double s = level * env * (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) + 0.1 * std::sin(kTau * 3 * hz * t));
      left[from + i] += static_cast<float>(s * (1 - pan));
      right[from + i] += static_cast<float>(s * pan);
    }
  };
  for (std::size_t i = 0; i < p.melody.size(); ++i)
    if (p.melody[i]) add(p.melody[i], i * beat, beat * 0.9, 0.25, 0.4);
  for (std::size_t i = 0; i < p.roots.size(); ++i)
    for (int interval : {0, 4, 7}) add(p.roots[i] - 12 + interval, i * 4 * beat, 4 * beat, 0.08, 0.6);
  std::vector<float> stereo;
  // Interleaves left and right, the order Clip expects for two channels.
  for (std::size_t i = 0; i < frames; ++i) stereo.push_back(left[i]), stereo.push_back(right[i]);
  return COggVorbisEncoder::Encode(Clip(stereo, kRate, 2), 0.0f);
}
}  // namespace

// Exits with 2 on bad usage, 1 when a voice pack can't be built and 0 otherwise; a failed single
// sound does not stop the run.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvalle-demo-audio DATA-FOLDER\n");
    return 2;
  }
  g_root = argv[1];

  // Effect sounds (kvrdir\selist.txt): one of each body kind.
  Write("vaw/se/door.vaw", Vaw('1', Cat(Thump(0.12, 30, 0.05, 2.5), Tone(95, 0.35, 9, {{1, 1}, {2.3, 0.3}}, 0.5))));
  Write("vaw/se/step.vaw", Vaw('0', Cat(Cat(Thump(0.08, 60, 0.2, 1.2), Silence(0.15)), Thump(0.08, 60, 0.2, 1.0))));
  // A bird: three quick chirps that glide upwards.
  {
    std::vector<float> bird;
    for (int c = 0; c < 3; ++c) {
      std::vector<float> chirp = Silence(0.09);
      double phase = 0;
      for (std::size_t i = 0; i < chirp.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The frequency sweeps from 2600 Hz to about 3410 Hz within the chirp, so the phase is
        // summed step by step rather than taken from t.
        phase += kTau * (2600 + 9000 * t) / kRate;
        chirp[i] = static_cast<float>(0.4 * std::sin(phase) * std::sin(3.14159265 * t / 0.09));
      }
      bird = Cat(Cat(bird, chirp), Silence(0.06));
    }
    Write("vaw/se/bird.vaw", Vaw('1', bird));
  }
  Write("vaw/se/bell.vaw", Vaw('V', Tone(660, 1.6, 2.5, {{1, 1}, {2.76, 0.5}, {5.4, 0.25}, {8.9, 0.1}}, 0.45)));
  // System sounds.
  Write("vaw/sys/ok.vaw", Vaw('1', Tone(1320, 0.12, 30, {{1, 1}, {2, 0.2}})));
  Write("vaw/sys/cancel.vaw", Vaw('1', Cat(Tone(880, 0.07, 20, {{1, 1}}), Tone(660, 0.1, 25, {{1, 1}}))));
  Write("vaw/sys/pon.vaw", Vaw('1', Tone(990, 0.08, 45, {{1, 1}, {3, 0.1}})));
  Write("vaw/sys/ok2.vaw", Vaw('1', Cat(Tone(1320, 0.06, 20, {{1, 1}}), Tone(1760, 0.12, 25, {{1, 1}}))));
  Write("vaw/sys/kougeki_bt.vaw", Vaw('1', Cat(Thump(0.05, 20, 0.6, 1.0), Thump(0.25, 14, 0.08, 2.0))));
  Write("vaw/sys/critical.vaw", Vaw('V', Cat(Thump(0.3, 8, 0.3, 1.5), Tone(220, 0.5, 6, {{1, 1}, {1.5, 0.6}}, 0.5))));
  Write("vaw/sys/miss.vaw", Vaw('1', Thump(0.3, 10, 0.9, 0.4)));
  Write("vaw/sys/damage.vaw", Vaw('1', Cat(Thump(0.1, 25, 0.15, 2.0), Tone(110, 0.25, 12, {{1, 1}}, 0.6))));

  // Voiced lines, one pack per speaker of kvrdir\charaname.txt.
  const struct {
    const char* prefix;
    std::vector<std::pair<const char*, std::vector<float>>> lines;
  } kSpeakers[] = {
      {"ak", {{"aki_0001", Speak("oaoueia", 320, 0.25)},
              {"aki_0002", Speak("uiiou", 330, 0.1)},
              {"aki_0003", Speak("eeuiiea", 300, -0.2)},
              {"aki_0004", Speak("aai", 340, 0.3)}}},
      {"ha", {{"ha0001", Speak("aiueo", 260, 0.2)}, {"ha0002", Speak("oaia", 280, -0.15)}}},
      {"ri", {{"ri0001", Speak("ieai", 300, 0.3)}}},
      {"ka", {{"ka0005", Speak("aouo", 190, -0.1)}}},
  };
  for (const auto& speaker : kSpeakers) {
    std::vector<CVoicePackWriter::SEntry> entries;
    // Every line of a speaker is encoded as kind 'V' and collected, in the order listed, into one
    // pack with its table.
    for (const auto& [name, samples] : speaker.lines) entries.push_back({name, Vaw('V', samples)});
    std::string pack, table, error;
    if (!CVoicePackWriter::Build(entries, pack, table, error)) {
      std::fprintf(stderr, "orvalle-demo-audio: %s\n", error.c_str());
      // Files already written stay in place.
      return 1;
    }
    Write(std::string("cdvaw/") + speaker.prefix + ".vpk", pack);
    Write(std::string("cdvaw/") + speaker.prefix + ".vtb", table);
  }

  // Music (kvrdir\bgmlist.txt) and the same pieces as CD tracks 2 and on.
  int track = 2;
  // Each piece is written twice: as MIDI under bgm and as an Ogg track numbered from 2.
  for (const SPiece& piece : kPieces) {
    Write(std::string("bgm/") + piece.name + ".mid", Midi(piece));
    char name[32];
    // Track 2 gives "cdda/track02.ogg".
    std::snprintf(name, sizeof name, "cdda/track%02d.ogg", track++);
    Write(name, CdTrack(piece));
  }
  return 0;
}
