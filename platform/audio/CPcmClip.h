#pragma once
// A sound held for the mixing thread: 16-bit samples, channels interleaved, never changed once
// made. Players share it by pointer, so a sound stays readable for as long as anything plays it.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Samples another thread is still writing (a long sound decoded while it already plays):
// 16-bit little-endian, channels interleaved. Bytes below ReadyBytes() are final; the writer
// publishes more in order and never touches them again. Whoever owns the bytes keeps them for
// as long as this object lives (a loader derives from it and owns its area).
class CPcmFill {
 public:
  CPcmFill(std::uint8_t* data, std::size_t bytes) : m_data(data), m_bytes(bytes) {}
  CPcmFill(const CPcmFill&) = delete;
  CPcmFill& operator=(const CPcmFill&) = delete;

  const std::uint8_t* Data() const { return m_data; }
  std::size_t Bytes() const { return m_bytes; }
  std::size_t ReadyBytes() const { return m_ready.load(std::memory_order_acquire); }
  bool IsComplete() const { return ReadyBytes() >= m_bytes; }

  // The writer's side.
  std::uint8_t* WritableData() { return m_data; }
  void Publish(std::size_t bytes) { m_ready.store(std::min(bytes, m_bytes), std::memory_order_release); }

 private:
  std::uint8_t* m_data;
  std::size_t m_bytes;
  std::atomic<std::size_t> m_ready{0};
};

struct CPcmClip {
  std::vector<std::int16_t> samples;
  int channels = 1;  // 1 or 2
  int rate = 22050;
  // When set, the samples are read from here instead (only the mixer's short sounds do).
  std::shared_ptr<const CPcmFill> fill;

  int Frames() const {
    if (channels <= 0) return 0;
    return static_cast<int>((fill ? fill->Bytes() / 2 : samples.size()) / static_cast<std::size_t>(channels));
  }
};

using PcmClipPtr = std::shared_ptr<const CPcmClip>;
