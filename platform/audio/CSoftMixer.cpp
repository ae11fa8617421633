/*
 * Mixes short sounds and continuous sources into interleaved stereo 16-bit output, with every
 * method taking the one lock. Main-thread calls change slot, wave, line and source state, which
 * the device thread reads in Mix and which Advance moves on without producing output. MixShort
 * picks a sample reader, either a finished vector or bytes still being filled, and hands it to
 * MixFrames for linear interpolation. Each source renders into a scratch buffer that is scaled by
 * its line. Everything is summed on a float bus, then clamped to 16 bits.
 */
#include "platform/audio/CSoftMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Endian.h"

namespace {
constexpr int kSlotRate = 22050;
}

// A rate of zero or less falls back to 44100. Every line starts at full value, so nothing is
// scaled down until SetLineValues is called.
CSoftMixer::CSoftMixer(int rate) : m_rate(rate > 0 ? rate : 44100) {
  for (auto& line : m_lines) line[0] = line[1] = kMaxLineValue;
}

// The gain is 10^(cB/2000): 0 gives 1 and -600 gives about 0.50. At -10000 and below it returns
// exactly 0 instead of 10^-5.
float CSoftMixer::CentibelGain(int centibels) {
  if (centibels <= kSilenceCentibels) return 0.0f;
  return static_cast<float>(std::pow(10.0, centibels / 2000.0));
}

// A line out of range is ignored, and values are clamped to 0..65535, so 70000 is stored as 65535.
void CSoftMixer::SetLineValues(int line, int left, int right) {
  if (line < 0 || line >= kLineCount) return;
  auto lock = Lock();
  m_lines[line][0] = std::clamp(left, 0, kMaxLineValue);
  m_lines[line][1] = std::clamp(right, 0, kMaxLineValue);
}

void CSoftMixer::GetLineValues(int line, int& left, int& right) const {
  // The outputs are zeroed first, so an invalid line reads as silent.
  left = right = 0;
  if (line < 0 || line >= kLineCount) return;
  auto lock = Lock();
  left = m_lines[line][0];
  right = m_lines[line][1];
}

// Fails on a bad slot or a null clip; otherwise it restarts the slot at frame 0 and drops the clip
// it held. With output at 44100, the step is 0.5, so each clip frame lasts two output frames.
bool CSoftMixer::PlaySlot(int slot, PcmClipPtr clip, int centibels) {
  if (slot < 0 || slot >= kBufferSlots || !clip) return false;
  auto lock = Lock();
  SShortSound& s = m_slots[slot];
  s.clip = std::move(clip);
  s.position = 0;
  // The buffer format is fixed: 22050 Hz, one channel; the clip's own header is not asked.
  s.step = static_cast<double>(kSlotRate) / m_rate;
  s.gain = CentibelGain(centibels);
  s.playing = true;
  return true;
}

void CSoftMixer::StopSlot(int slot) {
  if (slot < 0 || slot >= kBufferSlots) return;
  auto lock = Lock();
  m_slots[slot].playing = false;
  // Releases the mixer's reference to the clip, so a later Mix has nothing left to read in this
  // slot.
  m_slots[slot].clip.reset();
}

bool CSoftMixer::IsSlotPlaying(int slot) const {
  if (slot < 0 || slot >= kBufferSlots) return false;
  auto lock = Lock();
  return m_slots[slot].playing;
}

void CSoftMixer::PlayWave(PcmClipPtr clip) {
  if (!clip) return;
  auto lock = Lock();
  m_wave.clip = std::move(clip);
  m_wave.position = 0;
  // The step follows the clip's own rate: an 11025 Hz clip at 44100 output gets 0.25, and a rate
  // of zero or less plays at step 1. The gain is fixed at 1, so only the wave line scales it.
  m_wave.step = static_cast<double>(m_wave.clip->rate > 0 ? m_wave.clip->rate : m_rate) / m_rate;
  m_wave.gain = 1;
  m_wave.playing = true;
}

void CSoftMixer::StopWave() {
  auto lock = Lock();
  m_wave.playing = false;
  m_wave.clip.reset();
}

bool CSoftMixer::IsWavePlaying() const {
  auto lock = Lock();
  return m_wave.playing;
}

void CSoftMixer::AddSource(CAudioSource* source) {
  if (!source) return;
  auto lock = Lock();
  // Duplicates are ignored, so a source is rendered at most once per Mix.
  if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end()) m_sources.push_back(source);
}

void CSoftMixer::RemoveSource(CAudioSource* source) {
  auto lock = Lock();
  // Removes every occurrence of the pointer; a pointer that is not listed changes nothing.
  m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void CSoftMixer::TakeEndNotices(std::vector<int>& deviceIds) {
  auto lock = Lock();
  // Drains each source until it reports no more notices, appending ids in source order without
  // clearing deviceIds first.
  for (CAudioSource* s : m_sources) {
    int id = 0;
    while (s->TakeEndNotice(id)) deviceIds.push_back(id);
  }
}

void CSoftMixer::ServiceSources() {
  // Sources come and go on the main thread only, so the copy stays valid without the lock.
  std::vector<CAudioSource*> sources;
  {
    auto lock = Lock();
    sources = m_sources;
  }
  // Service runs outside the lock, so file work in a source does not hold up Mix.
  for (CAudioSource* s : sources) s->Service();
}

void CSoftMixer::Reset() {
  auto lock = Lock();
  // Only the short sounds and the lines are reset; the sources and the frame counter stay as they
  // are.
  for (auto& s : m_slots) s = SShortSound{};
  m_wave = SShortSound{};
  for (auto& line : m_lines) line[0] = line[1] = kMaxLineValue;
}

std::int64_t CSoftMixer::FramesMixed() const {
  auto lock = Lock();
  return m_framesMixed;
}

namespace {
// Adds the frames of one short sound; false once it has ended. Frames from `ready` on are still
// being written: the sound holds its position there until they are.
template <class Sample>
bool MixFrames(Sample sample, int channels, int total, int ready, double& position, double step, float scale,
               float* out, int frames, float lineLeft, float lineRight) {
  for (int i = 0; i < frames; ++i) {
    // Position is in source frames and truncates to a frame index. For example, position 2.75
    // gives index 2, next 3 and frac 0.75, i.e. 75% of the way to frame 3.
    const int index = static_cast<int>(position);
    if (index >= total) return false;
    // Linear interpolation towards the next source frame (the last one holds).
    const int next = std::min(index + 1, total - 1);
    // Returns without moving the position, so the output frames left in this call get nothing from
    // this sound and the next call retries the same frame.
    if (next >= ready) return true;
    const float frac = static_cast<float>(position - index);
    const std::size_t a = static_cast<std::size_t>(index) * channels, b = static_cast<std::size_t>(next) * channels;
    const float left = sample(a) + (sample(b) - sample(a)) * frac;
    // A mono frame is copied to both sides.
    const float right = channels == 2 ? sample(a + 1) + (sample(b + 1) - sample(a + 1)) * frac : left;
    out[2 * i] += left * scale * lineLeft;
    out[2 * i + 1] += right * scale * lineRight;
    position += step;
  }
  return true;
}
}  // namespace

// Clamps channels to 1..2 and scales int16 to ±1 times the gain. A fill-backed clip is read as
// little-endian bytes, with ready frames taken from the bytes published so far. A vector clip
// treats all its frames as ready.
void CSoftMixer::MixShort(SShortSound& sound, float* out, int frames, float lineLeft, float lineRight) {
  if (!sound.playing || !sound.clip) return;
  const CPcmClip& clip = *sound.clip;
  const int channels = std::clamp(clip.channels, 1, 2);
  const float scale = sound.gain / 32768.0f;
  bool going;
  if (const CPcmFill* fill = clip.fill.get()) {
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    const int total = static_cast<int>(fill->Bytes() / frameBytes);
    const int ready = static_cast<int>(fill->ReadyBytes() / frameBytes);
    const std::uint8_t* bytes = fill->Data();
    auto sample = [bytes](std::size_t k) {
      return static_cast<float>(static_cast<std::int16_t>(ReadLE16(bytes + 2 * k)));
    };
    going = MixFrames(sample, channels, total, ready, sound.position, sound.step, scale, out, frames, lineLeft, lineRight);
  } else {
    const std::int16_t* samples = clip.samples.data();
    const int total = static_cast<int>(clip.samples.size() / channels);
    auto sample = [samples](std::size_t k) { return static_cast<float>(samples[k]); };
    going = MixFrames(sample, channels, total, total, sound.position, sound.step, scale, out, frames, lineLeft, lineRight);
  }
  // Once the sound ends, playing is cleared and the clip reference dropped, so IsSlotPlaying or
  // IsWavePlaying turns false.
  if (!going) {
    sound.playing = false;
    sound.clip.reset();
  }
}

void CSoftMixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  auto lock = Lock();
  const std::size_t n = static_cast<std::size_t>(frames) * 2;
  // The buffers only grow. Both are resized together, so scratch is always as long as the bus.
  if (m_bus.size() < n) m_bus.resize(n), m_scratch.resize(n);
  std::fill(m_bus.begin(), m_bus.begin() + n, 0.0f);

  // All five slots and the wave sound share the wave line's gains.
  const float waveL = LineGain(m_lines[kLineWave][0]), waveR = LineGain(m_lines[kLineWave][1]);
  for (auto& s : m_slots) MixShort(s, m_bus.data(), frames, waveL, waveR);
  MixShort(m_wave, m_bus.data(), frames, waveL, waveR);

  for (CAudioSource* source : m_sources) {
    std::fill(m_scratch.begin(), m_scratch.begin() + n, 0.0f);
    source->Render(m_scratch.data(), frames);
    // A source naming an out-of-range line uses the nearest valid one.
    const int line = std::clamp(source->Line(), 0, kLineCount - 1);
    const float gl = LineGain(m_lines[line][0]), gr = LineGain(m_lines[line][1]);
    for (int i = 0; i < frames; ++i) {
      m_bus[2 * i] += m_scratch[2 * i] * gl;
      m_bus[2 * i + 1] += m_scratch[2 * i + 1] * gr;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The bus is ±1 at full scale. Two full-scale sounds summing to 1.6 give 52427, which is
    // clamped to 32767.
    const float v = std::clamp(m_bus[i] * 32767.0f, -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v));
  }
  m_framesMixed += frames;
}

void CSoftMixer::Advance(int frames) {
  if (frames <= 0) return;
  auto lock = Lock();
  const std::size_t n = static_cast<std::size_t>(frames) * 2;
  // Same buffer growth as Mix. The short sounds run with line gains of 1, since their output is
  // discarded.
  if (m_bus.size() < n) m_bus.resize(n), m_scratch.resize(n);
  // Short sounds are cheap and their end is what the game asks about: they run as in Mix, into
  // a bus nobody reads.
  bool anyShort = m_wave.playing;
  for (const auto& s : m_slots) anyShort = anyShort || s.playing;
  // The bus is cleared and filled only when some short sound is playing.
  if (anyShort) {
    std::fill(m_bus.begin(), m_bus.begin() + n, 0.0f);
    for (auto& s : m_slots) MixShort(s, m_bus.data(), frames, 1.0f, 1.0f);
    MixShort(m_wave, m_bus.data(), frames, 1.0f, 1.0f);
  }
  // Each source gets the scratch buffer as its working area and moves on by the same number of
  // frames.
  for (CAudioSource* source : m_sources) source->Skip(m_scratch.data(), frames);
  m_framesMixed += frames;
}
