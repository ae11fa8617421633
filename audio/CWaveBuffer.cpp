#include "audio/CWaveBuffer.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "audio/CDeltaCodec.h"
#include "audio/COggVorbisDecoder.h"
#include "audio/CVoiceTableCache.h"
#include "platform/CDataPaths.h"
#include "platform/CFileHandle.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Endian.h"
#include "platform/audio/CWaveImage.h"

// The rest of a long Ogg Vorbis sound, decoded on a thread of its own into the image area,
// which it owns from then on: a buffer that loads another sound, or goes away, only lets go of
// it, and so do the clips playing it. The thread stops early once nothing else holds it.
struct SOggTail : CPcmFill {
  SOggTail(std::uint8_t* samples, std::uint32_t dataBytes, std::size_t room, const char* soundName)
      : CPcmFill(samples, dataBytes), room(room), name(soundName ? soundName : "") {}

  std::unique_ptr<std::uint8_t[]> area;
  COggVorbisDecoder decoder;
  const std::size_t room;  // as at load: the decoder may overrun the samples into the spare bytes
  std::size_t written = 0;
  const std::string name;
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
};

namespace {
struct SShared {
  std::vector<std::uint8_t> readBuffer;
  COggVorbisDecoder decoder;
  CVoiceTableCache voiceTables;
  int packOpens = 0;
};
int g_instances = 0;
std::unique_ptr<SShared> g_shared;  // made with the first buffer, dropped with the last
std::atomic<int> g_tails{0};
// Bytes decoded between two publications: about a millisecond of work.
constexpr std::size_t kTailStepBytes = 64 * 1024;

// The decoding threads' messages, shown on the main thread at its next load or wait. Never
// freed: a thread may still finish while the program's statics go away.
struct SLateMessages {
  std::mutex lock;
  std::vector<std::string> lines;
};
SLateMessages& LateMessages() {
  static SLateMessages* messages = new SLateMessages;
  return *messages;
}
void ShowLateMessages() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> guard(LateMessages().lock);
    lines.swap(LateMessages().lines);
  }
  for (const std::string& line : lines) DebugOutput(line.c_str());
}

void DecodeTail(std::shared_ptr<SOggTail> tail) {
  std::vector<std::string> messages;
  tail->decoder.CollectMessages(&messages);
  std::uint8_t* samples = tail->WritableData();
  bool wanted = true;
  while (!tail->decoder.Ended() && tail->written < tail->room) {
    // Held by this thread alone: nobody can ever read the rest.
    if (tail.use_count() == 1) {
      wanted = false;
      break;
    }
    const std::size_t n =
        tail->decoder.Read(samples + tail->written, std::min(kTailStepBytes, tail->room - tail->written));
    if (n == 0 && !tail->decoder.Ended()) break;
    tail->written += n;
    tail->Publish(tail->written);
  }
  if (wanted) {
    if (tail->written < tail->Bytes()) {
      // What a damaged stream did not fill stays silent rather than keeping an older sound.
      char line[CWaveBuffer::kNameSize + 80];
      std::snprintf(line, sizeof line, "vaw %s: Ogg Vorbis body gave %u of %u bytes", tail->name.c_str(),
                    static_cast<unsigned>(tail->written), static_cast<unsigned>(tail->Bytes()));
      messages.emplace_back(line);
      std::memset(samples + tail->written, 0, tail->Bytes() - tail->written);
    }
    tail->Publish(tail->Bytes());
  }
  tail->decoder.Close();
  tail->decoder.CollectMessages(nullptr);
  if (!messages.empty()) {
    std::lock_guard<std::mutex> guard(LateMessages().lock);
    for (std::string& line : messages) LateMessages().lines.push_back(std::move(line));
  }
  {
    std::lock_guard<std::mutex> guard(tail->lock);
    tail->done = true;
  }
  tail->finished.notify_all();
}

// A pack in a folder outside the data tree (an installation setting may name one).
CFileHandle OpenPack(const std::string& directory, const char* prefix) {
  char path[512];
  if (!directory.empty() && directory[0] == '/') {
    for (const char* extension : {".vpk", ".VPK"}) {
      std::snprintf(path, sizeof path, "%s/%s%s", directory.c_str(), prefix, extension);
      if (CFileHandle f{std::fopen(path, "rb")}) return f;
    }
    return nullptr;
  }
  std::snprintf(path, sizeof path, "%s\\%s.vpk", directory.c_str(), prefix);
  return CFileHandle(DataOpen(path, "rb"));
}
}  // namespace

CWaveBuffer::CWaveBuffer() {
  if (g_instances++ == 0) {
    g_shared = std::make_unique<SShared>();
    g_shared->readBuffer.resize(kReadBufferBytes);
  }
}

CWaveBuffer::~CWaveBuffer() {
  if (--g_instances == 0) g_shared.reset();
}

int CWaveBuffer::InstanceCount() { return g_instances; }
CVoiceTableCache* CWaveBuffer::VoiceTables() { return g_shared ? &g_shared->voiceTables : nullptr; }
int CWaveBuffer::PackOpens() { return g_shared ? g_shared->packOpens : 0; }
int CWaveBuffer::BackgroundDecodes() { return g_tails.load(); }

std::uint8_t* CWaveBuffer::Area() const { return m_tail ? m_tail->area.get() : m_image.get(); }

const std::uint8_t* CWaveBuffer::Image() const {
  WaitUntilDecoded();
  return Area();
}

const std::uint8_t* CWaveBuffer::Samples() const {
  const std::uint8_t* image = Image();
  return image ? image + m_samplesOffset : nullptr;
}

bool CWaveBuffer::IsDecoded() const {
  if (!m_tail) return true;
  std::lock_guard<std::mutex> guard(m_tail->lock);
  return m_tail->done;
}

void CWaveBuffer::WaitUntilDecoded() const {
  if (m_tail) {
    std::unique_lock<std::mutex> guard(m_tail->lock);
    m_tail->finished.wait(guard, [this] { return m_tail->done; });
  }
  ShowLateMessages();
}

PcmClipPtr CWaveBuffer::InPlaceClip(int channels, int rate) const {
  if (!m_tail || m_imageSize <= 0) return nullptr;
  auto clip = std::make_shared<CPcmClip>();
  clip->channels = channels;
  clip->rate = rate;
  clip->fill = m_tail;
  return clip;
}

PcmClipPtr CWaveBuffer::WaveClip(std::string& error) const {
  if (m_tail && m_imageSize > 0) {
    // Only the head is read: it was written at load.
    CWaveImage::SFormat format;
    std::size_t samplesAt = 0, sampleBytes = 0;
    if (!CWaveImage::Locate(Area(), static_cast<std::size_t>(PlayableBytes()), format, samplesAt, sampleBytes, error))
      return nullptr;
    if (format.bitsPerSample == 16 && samplesAt == static_cast<std::size_t>(m_samplesOffset) &&
        sampleBytes == static_cast<std::size_t>(m_sampleBytes))
      return InPlaceClip(format.channels, format.rate);
  }
  return CWaveImage::Decode(Image(), static_cast<std::size_t>(PlayableBytes()), error);
}

void CWaveBuffer::DropTail() {
  if (!m_tail) return;
  m_tail.reset();
  m_capacity = 0;
}

bool CWaveBuffer::CreateBuffer(int bytes) {
  if (bytes < 0) return false;
  DropTail();
  if (bytes < m_capacity) return true;
  m_image.reset();
  m_image.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
  if (!m_image) {
    m_capacity = 0;
    ShowMessageBox(SJ("メモリー不足\nCWaveBuffer::CreateBuffer"), "ERROR", MB_ICONHAND);
    return false;
  }
  m_capacity = bytes;
  return true;
}

void CWaveBuffer::Forget() {
  DropTail();
  m_imageSize = 0;
  m_sampleBytes = 0;
  m_name[0] = 0;
}

int CWaveBuffer::GetLengthMs() const {
  const std::uint32_t rate = ReadLE32(m_format + 8);
  if (rate == 0) return 0;
  return static_cast<int>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_sampleBytes)) * 1000 / rate);
}

bool CWaveBuffer::LoadFile(const char* name) {
  Forget();
  if (!name) return false;
  char path[kNameSize + 16];
  if (std::snprintf(path, sizeof path, "vaw\\%s.vaw", name) >= static_cast<int>(sizeof path)) return false;
  CFileHandle f(DataOpen(path, "rb"));
  if (!f) return false;
  if (!ParseVaw(std::move(f), -1, name)) return false;
  std::snprintf(m_name, sizeof m_name, "%s", name);
  return true;
}

bool CWaveBuffer::LoadFromPack(const char* name, const std::string& voiceDirectory) {
  if (!name || !g_shared) return false;
  // The one-name cache: the sound of this name is still here.
  if (m_imageSize > 0 && m_name[0] && strcasecmp(m_name, name) == 0) return true;
  // Whatever happens below, the old sound is gone: a failed load must not leave it playable
  // under the new name (or under its own).
  Forget();
  CVoiceTableCache& tables = g_shared->voiceTables;
  const int table = tables.Find(name);
  std::uint32_t offset = 0, size = 0;
  if (table < 0 || !tables.Lookup(table, name, offset, size)) return false;
  const char prefix[3] = {name[0], name[1], 0};
  CFileHandle f = OpenPack(voiceDirectory, prefix);
  if (!f) return false;
  ++g_shared->packOpens;
  return LoadFromOpenPack(name, std::move(f));
}

bool CWaveBuffer::LoadFromOpenPack(const char* name, CFileHandle pack) {
  Forget();
  if (!name || !g_shared || !pack) return false;
  const CVoiceTableCache& tables = g_shared->voiceTables;
  const int table = tables.IndexOf(name);
  std::uint32_t offset = 0, size = 0;
  if (table < 0 || !tables.Lookup(table, name, offset, size)) return false;
  if (size > static_cast<std::uint32_t>(kMaxRiffSize) ||
      std::fseek(pack.get(), static_cast<long>(offset), SEEK_SET) != 0)
    return false;
  if (!ParseVaw(std::move(pack), static_cast<long>(size), name)) return false;
  std::snprintf(m_name, sizeof m_name, "%s", name);
  return true;
}

bool CWaveBuffer::ParseVaw(CFileHandle handle, long entrySize, const char* nameForMessages) {
  Forget();
  ShowLateMessages();
  if (!handle) return false;
  std::FILE* file = handle.get();
  const char* what = nameForMessages ? nameForMessages : "";
  if (!g_shared) return false;

  std::uint8_t header[kHeaderBytes], riff[kRiffHeadBytes];
  if (std::fread(header, 1, sizeof header, file) != sizeof header || std::fread(riff, 1, sizeof riff, file) != sizeof riff) {
    DebugOutputf("vaw %s: file too short", what);
    return false;
  }
  const char kind = static_cast<char>(header[kKindOffset]);
  const std::uint32_t riffSize = ReadLE32(riff + 4);
  const std::uint32_t n = ReadLE32(riff + 16);
  const bool compressed = kind != '0' && kind != '1';
  if (n < static_cast<std::uint32_t>(kMinFormatBlock) || n > static_cast<std::uint32_t>(kMaxFormatBlock) ||
      (compressed && n != 16)) {
    DebugOutputf("vaw %s: bad format block size %u", what, n);
    return false;
  }
  std::uint8_t formatBlock[kMaxFormatBlock];
  if (std::fread(formatBlock, 1, n, file) != n) {
    DebugOutputf("vaw %s: file too short", what);
    return false;
  }
  // A WAVE file holds at least "WAVE", the format chunk and a data chunk header.
  if (riffSize < 4 + 8 + n + 8 || riffSize > kMaxRiffSize) {
    DebugOutputf("vaw %s: bad RIFF size %u", what, riffSize);
    return false;
  }
  long remaining = -1;  // body bytes of a pack entry
  if (entrySize >= 0) {
    remaining = entrySize - kHeaderBytes - kRiffHeadBytes - static_cast<long>(n);
    if (remaining < 8) {
      DebugOutputf("vaw %s: pack entry too small", what);
      return false;
    }
  }
  std::memset(m_format, 0, sizeof m_format);
  std::memcpy(m_format, formatBlock, std::min<std::uint32_t>(n, kFormatBytes));

  if (!CreateBuffer(static_cast<int>(riffSize + 8 + kSpareBytes))) return false;
  std::uint8_t* image = m_image.get();
  const int base = kRiffHeadBytes + static_cast<int>(n);  // where the data chunk header goes
  const int samplesOffset = base + 8;
  std::uint32_t dataBytes = 0;
  std::uint8_t* read = g_shared->readBuffer.data();
  std::shared_ptr<SOggTail> tail;

  if (kind == '0') {
    std::size_t want = riffSize + 8 - base;
    if (remaining >= 0) want = std::min(want, static_cast<std::size_t>(remaining));
    const std::size_t got = std::fread(image + base, 1, want, file);
    if (got < 8) {
      DebugOutputf("vaw %s: no data chunk", what);
      return false;
    }
    dataBytes = ReadLE32(image + base + 4);
    if (dataBytes > got - 8) {
      DebugOutputf("vaw %s: data cut short (%u of %u bytes)", what, static_cast<unsigned>(got - 8), dataBytes);
      dataBytes = static_cast<std::uint32_t>(got - 8);
    }
  } else if (kind == '1') {
    std::size_t want = kReadBufferBytes;
    if (remaining >= 0) want = std::min(want, static_cast<std::size_t>(remaining));
    const std::size_t got = std::fread(read, 1, want, file);
    const std::size_t decoded = CDeltaCodec::Decode(read, got, image + base, static_cast<std::size_t>(m_capacity - base));
    if (decoded < 8) {
      DebugOutputf("vaw %s: no data chunk", what);
      return false;
    }
    dataBytes = ReadLE32(image + base + 4);
    if (dataBytes > decoded - 8) {
      DebugOutputf("vaw %s: data cut short (%u of %u bytes)", what, static_cast<unsigned>(decoded - 8), dataBytes);
      dataBytes = static_cast<std::uint32_t>(decoded - 8);
    }
  } else {
    if (std::fread(image + base, 1, 8, file) != 8) {
      DebugOutputf("vaw %s: no data chunk", what);
      return false;
    }
    dataBytes = ReadLE32(image + base + 4);
    // The declared samples must fit the image the RIFF size promised.
    const std::uint32_t room = riffSize + 8 - static_cast<std::uint32_t>(samplesOffset);
    if (dataBytes > room) {
      DebugOutputf("vaw %s: data size %u larger than the file says", what, dataBytes);
      dataBytes = room;
    }
    std::size_t want = kReadBufferBytes;
    if (remaining >= 0) want = std::min(want, static_cast<std::size_t>(remaining - 8));
    const std::size_t got = std::fread(read, 1, want, file);
    const std::size_t outRoom = static_cast<std::size_t>(m_capacity - samplesOffset);
    std::size_t decoded = 0;
    if (dataBytes <= static_cast<std::uint32_t>(kLoadDecodeBytes)) {
      decoded = g_shared->decoder.Decode(read, got, image + samplesOffset, outRoom);
    } else {
      // A long sound: its first part now, the rest on a thread started once the image is built.
      tail = std::make_shared<SOggTail>(image + samplesOffset, dataBytes, outRoom, what);
      if (tail->decoder.Open(read, got)) decoded = tail->decoder.Read(image + samplesOffset, kLoadDecodeBytes);
      if (tail->decoder.Ended()) {
        tail.reset();
      } else {
        tail->decoder.KeepInput();
        tail->written = decoded;
        tail->Publish(decoded);
      }
    }
    if (!tail && decoded < dataBytes) {
      // What a damaged stream did not fill stays silent rather than keeping an older sound.
      DebugOutputf("vaw %s: Ogg Vorbis body gave %u of %u bytes", what, static_cast<unsigned>(decoded), dataBytes);
      std::memset(image + samplesOffset + decoded, 0, dataBytes - decoded);
    }
  }

  std::memcpy(image, riff, kRiffHeadBytes);
  std::memcpy(image + kRiffHeadBytes, formatBlock, n);
  // The file's tags are never compared; the image gets its own, so that both routes can read it.
  std::memcpy(image, "RIFF", 4);
  std::memcpy(image + 8, "WAVEfmt ", 8);
  // The image says what will be played, so it stays a valid WAVE file.
  std::memcpy(image + base, "data", 4);
  WriteLE32(image + base + 4, dataBytes);
  m_samplesOffset = samplesOffset;
  m_sampleBytes = static_cast<int>(dataBytes);
  m_imageSize = static_cast<int>(compressed ? riffSize : riffSize + 8);
  if (tail) {
    tail->area = std::move(m_image);
    ++g_tails;
    try {
      std::thread([tail]() mutable {
        DecodeTail(std::move(tail));
        --g_tails;
      }).detach();
    } catch (const std::system_error&) {
      DecodeTail(tail);
      --g_tails;
    }
    m_tail = std::move(tail);
  }
  return true;
}
