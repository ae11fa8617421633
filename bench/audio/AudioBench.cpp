// Cost of the sound subsystem: one second of the demo's music synthesised and mixed together
// with a voice (the CPU share of audio is the time per second of sound), decoding a 30 s Ogg
// Vorbis sound against libvorbisfile's own loop on the same bytes, and what loading such a sound
// costs the thread that loads it.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/CDeltaCodec.h"
#include "audio/COggVorbisDecoder.h"
#include "audio/CWaveBuffer.h"
#include "platform/CFileHandle.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CMidiFile.h"
#include "platform/audio/CMidiStream.h"
#include "platform/audio/CMidiSynth.h"
#include "tools/vaw/COggVorbisEncoder.h"
#include "tools/vaw/CVawWriter.h"

namespace {
std::vector<std::uint8_t> ReadDemo(const char* rel) {
  std::ifstream in(std::string(ORVALLE_DEMO_DATA) + "/" + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

CPcmClip Sound(int seconds, int rate, int channels) {
  CPcmClip clip;
  clip.rate = rate;
  clip.channels = channels;
  for (int i = 0; i < seconds * rate; ++i)
    for (int c = 0; c < channels; ++c)
      clip.samples.push_back(static_cast<std::int16_t>(9000 * std::sin(i * 0.031 * (c + 1)) + 3000 * std::sin(i * 0.0071)));
  return clip;
}

// One second of the piece "day" through the synthesiser and the mixer at 44.1 kHz stereo, with
// a voice playing on the short-sound bus, in the device's 1024-frame blocks.
void BM_MusicAndMixOneSecond(benchmark::State& state) {
  CAudioOutput output(44100);
  if (!output.MidiSynth().Ready()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  const std::vector<std::uint8_t> midi = ReadDemo("bgm/day.mid");
  CMidiFile file;
  std::string error;
  if (!file.Parse(midi.data(), midi.size(), error)) {
    state.SkipWithError("demo data missing; build demo_audio");
    return;
  }
  CMidiStream stream(output.Mixer(), output.MidiSynth());
  stream.Play(midi, file.LengthMs(), 0, CSoftMixer::kLineMidi, 0);
  auto voice = std::make_shared<CPcmClip>(Sound(60, 22050, 1));
  output.Mixer().PlayWave(voice);
  std::vector<std::int16_t> block(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += 1024) output.Mixer().Mix(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
  // Seconds of work per second of sound, in percent of one core.
  state.counters["cpu_share_%"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicAndMixOneSecond)->Unit(benchmark::kMillisecond);

// 30 s at the game's sound format (22050 Hz mono) or at CD quality (44100 Hz stereo).
const std::string& ThirtySecondOgg(int rate, int channels) {
  static const std::string mono = COggVorbisEncoder::Encode(Sound(30, 22050, 1), 0.3f);
  static const std::string stereo = COggVorbisEncoder::Encode(Sound(30, 44100, 2), 0.3f);
  return rate == 22050 && channels == 1 ? mono : stereo;
}

void BM_OggDecode30s(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  const std::string& ogg = ThirtySecondOgg(rate, channels);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(30 * rate * channels * 2 + 65536));
  COggVorbisDecoder decoder;
  for (auto _ : state) {
    const std::size_t n = decoder.Decode(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 30 * rate * channels * 2);
}
BENCHMARK(BM_OggDecode30s)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

// The same in the 64 KiB steps of a sound's decoding thread.
void BM_OggDecode30sInSteps(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  const std::string& ogg = ThirtySecondOgg(rate, channels);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(30 * rate * channels * 2 + 65536));
  COggVorbisDecoder decoder;
  for (auto _ : state) {
    std::size_t n = 0;
    if (decoder.Open(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size())) {
      std::size_t got = 1;
      while (!decoder.Ended() && got > 0) {
        got = decoder.Read(out.data() + n, std::min<std::size_t>(65536, out.size() - n));
        n += got;
      }
    }
    decoder.Close();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 30 * rate * channels * 2);
}
BENCHMARK(BM_OggDecode30sInSteps)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

// The reference: libvorbisfile's ov_read loop into 16-bit samples.
std::size_t ReferenceDecode(const std::string& ogg, std::vector<char>& out) {
  OggVorbis_File file;
  ov_open_callbacks(nullptr, &file, ogg.data(), static_cast<long>(ogg.size()), OV_CALLBACKS_NOCLOSE);
  std::size_t at = 0;
  int section = 0;
  long n;
  while ((n = ov_read(&file, out.data() + at, 4096, 0, 2, 1, &section)) > 0) at += static_cast<std::size_t>(n);
  ov_clear(&file);
  return at;
}

void BM_OggDecode30sReference(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  const std::string& ogg = ThirtySecondOgg(rate, channels);
  std::vector<char> out(static_cast<std::size_t>(30 * rate * channels * 2 + 65536));
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceDecode(ogg, out));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 30 * rate * channels * 2);
}
BENCHMARK(BM_OggDecode30sReference)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Ours and the reference one after the other in every iteration, taking turns at going first,
// so that both meet the same machine (it is shared): the CPU time of each and their ratio.
void BM_OggDecode30sAgainstReference(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  const std::string& ogg = ThirtySecondOgg(rate, channels);
  std::vector<std::uint8_t> ours(static_cast<std::size_t>(30 * rate * channels * 2 + 65536));
  std::vector<char> theirs(ours.size());
  COggVorbisDecoder decoder;
  double oursMs = 0, theirsMs = 0;
  int turn = 0;
  for (auto _ : state) {
    auto runOurs = [&] {
      const double t = ThreadCpuMs();
      benchmark::DoNotOptimize(
          decoder.Decode(reinterpret_cast<const std::uint8_t*>(ogg.data()), ogg.size(), ours.data(), ours.size()));
      oursMs += ThreadCpuMs() - t;
    };
    auto runTheirs = [&] {
      const double t = ThreadCpuMs();
      benchmark::DoNotOptimize(ReferenceDecode(ogg, theirs));
      theirsMs += ThreadCpuMs() - t;
    };
    if (turn++ % 2) {
      runOurs();
      runTheirs();
    } else {
      runTheirs();
      runOurs();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  state.counters["reference_ms"] = theirsMs / n;
  state.counters["x_reference"] = theirsMs > 0 ? oursMs / theirsMs : 0;
}
BENCHMARK(BM_OggDecode30sAgainstReference)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

// The same sound as a `vaw` file read from memory with the game's loader. Timed: the loading
// thread only (a long sound is decoded there in part, the rest on a thread of its own, which
// each iteration waits for outside the timing). The UntilDecoded form times the load and that
// wait: the whole decode, wherever it ran.
const std::string& ThirtySecondVaw(int rate, int channels) {
  static std::string error;
  static const std::string mono = CVawWriter::Build('V', Sound(30, 22050, 1), error, 0.3f);
  static const std::string stereo = CVawWriter::Build('V', Sound(30, 44100, 2), error, 0.3f);
  return rate == 22050 && channels == 1 ? mono : stereo;
}

void OggLoad30s(benchmark::State& state, bool untilDecoded) {
  const int rate = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  const std::string& vaw = ThirtySecondVaw(rate, channels);
  CWaveBuffer buffer;
  for (auto _ : state) {
    if (!buffer.ParseVaw(CFileHandle(fmemopen(const_cast<char*>(vaw.data()), vaw.size(), "rb")), -1, "bench")) {
      state.SkipWithError("the sound did not load");
      return;
    }
    if (!untilDecoded) state.PauseTiming();
    buffer.WaitUntilDecoded();
    if (!untilDecoded) state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 30 * rate * channels * 2);
}
void BM_OggLoad30s(benchmark::State& state) { OggLoad30s(state, false); }
void BM_OggLoad30sUntilDecoded(benchmark::State& state) { OggLoad30s(state, true); }
BENCHMARK(BM_OggLoad30s)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
// CPU time here is that of every thread (the decoding thread's included).
BENCHMARK(BM_OggLoad30sUntilDecoded)
    ->Args({22050, 1})
    ->Args({44100, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DeltaDecode30s(benchmark::State& state) {
  const CPcmClip clip = Sound(30, 22050, 1);
  std::vector<std::uint16_t> values(clip.samples.begin(), clip.samples.end());
  const std::string coded = CDeltaCodec::Encode(values.data(), values.size());
  std::vector<std::uint8_t> out(values.size() * 2 + 64);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CDeltaCodec::Decode(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size(), out.data(), out.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * values.size() * 2);
}
BENCHMARK(BM_DeltaDecode30s)->Unit(benchmark::kMillisecond);
}  // namespace
