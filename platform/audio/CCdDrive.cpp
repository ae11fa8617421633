/*
 * Plays a folder of numbered track files as the disc of a CD drive, through the mixer's CD line.
 * Main-thread commands take the mixer lock only to swap streams and flags, and do all file reading
 * outside it. Render, on the mixing thread, plays m_stream and, when it ends, swaps in the m_next
 * that PrepareNext read ahead. It parks the ended stream in m_retired, which Service frees. The
 * disc is scanned again on each Open, and ReadDisc picks one file for each track.
 */
#include "platform/audio/CCdDrive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/CDataPaths.h"
#include "platform/CPlatform.h"
#include "platform/audio/CAudioOutput.h"
#include "platform/audio/CSoftMixer.h"
#include "platform/audio/CTrackStream.h"

namespace {
// "track02.ogg", "track2.wav", "track_02.ogg" ... -> 2; anything else -> 0.
int TrackNumberOf(std::string name) {
  // Lower-cased first, so "Track_02.OGG" becomes "track_02.ogg". The '_' is skipped, the digits
  // "02" give 2 and the rest ".ogg" matches, so the result is 2.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.rfind("track", 0) != 0) return 0;
  std::size_t at = 5;
  if (at < name.size() && name[at] == '_') ++at;
  int number = 0, digits = 0;
  // At most three digits are read, so "track123.wav" gives 123 and is refused by the range check.
  // "track0002.ogg" stops after "000", and the number 0 is refused as well.
  while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && digits < 3)
    number = number * 10 + (name[at++] - '0'), ++digits;
  if (digits == 0 || number < 1 || number > 99) return 0;
  const std::string rest = name.substr(at);
  return (rest == ".ogg" || rest == ".wav") ? number : 0;
}
}  // namespace

CCdDrive::CCdDrive(CSoftMixer& mixer) : m_mixer(mixer) { m_mixer.AddSource(this); }

CCdDrive::~CCdDrive() {
  m_mixer.RemoveSource(this);
  m_stream.reset();
}

std::map<int, std::string> CCdDrive::ReadDisc() {
  std::map<int, std::string> tracks;
  std::string folder;
  if (!CDataPaths::ResolveExisting("cdda", folder)) return tracks;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // A fixed order makes the choice between two files of one track repeatable: Ogg first.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool oa = a.extension() == ".ogg" || a.extension() == ".OGG";
    const bool ob = b.extension() == ".ogg" || b.extension() == ".OGG";
    // Names ending in ".ogg" or ".OGG" come before all others, and ties are broken by filename.
    // With "track02.wav" and "track2.ogg" both present, the Ogg file is seen first and kept.
    return oa != ob ? oa : a.filename() < b.filename();
  });
  for (const auto& file : files) {
    const int track = TrackNumberOf(file.filename().string());
    // Only the first file seen for a track is kept, and track 1 and unnumbered files are dropped.
    if (track >= 2 && !tracks.count(track)) tracks[track] = file.string();
  }
  return tracks;
}

bool CCdDrive::GameHasTracks() { return !ReadDisc().empty(); }

void CCdDrive::ScanDisc() { m_tracks = ReadDisc(); }

int CCdDrive::Open() {
  std::string folder;
  // Without the folder it answers 0 before Close, so a drive that is already open keeps its state.
  if (!CDataPaths::ResolveExisting("cdda", folder)) return 0;
  Close();
  ScanDisc();
  m_open = true;
  // Each successful Open hands out a fresh id, which TakeEndNotice reports later.
  m_deviceId = CAudioOutput::NewDeviceId();
  return m_deviceId;
}

void CCdDrive::Close() {
  // Taken so that the mixing thread never sees a stream that is half torn down.
  auto lock = m_mixer.Lock();
  m_stream.reset();
  m_next.reset();
  m_retired.reset();
  m_playing = m_notify = m_notice = false;
  m_open = false;
  m_track = 0;
}

std::string CCdDrive::TrackPath(int track) const {
  auto it = m_tracks.find(track);
  return it == m_tracks.end() ? std::string() : it->second;
}

int CCdDrive::TrackLengthMs(int track) const {
  const std::string path = TrackPath(track);
  if (path.empty()) return 0;
  constexpr int kRate = 48000;
  CTrackStream stream(kRate);
  std::string error;
  if (!stream.Open(path, error)) return 0;
  // The length in frames at 48000 per second becomes ms; for example, 2,880,000 frames give
  // 60,000. Very long files are capped at the int maximum.
  return static_cast<int>(std::min<std::int64_t>(stream.LengthFrames() * 1000 / kRate, 0x7FFFFFFF));
}

int CCdDrive::Seek(int track) {
  if (!m_open) return kNotOpen;
  if (m_tracks.empty()) return kNoMedia;
  if (!HasTrack(track)) return kOutOfRange;
  auto lock = m_mixer.Lock();
  // The stream is dropped but m_track is kept, so a later PlayTo starts this track from its
  // beginning through Play. m_endTrack and m_notify are left as they were.
  m_stream.reset();
  m_next.reset();
  m_playing = false;
  m_track = track;
  return kOk;
}

int CCdDrive::Queue(int from, int to, std::string& error) {
  auto stream = std::make_unique<CTrackStream>(m_mixer.Rate());
  // The file is opened before the lock is taken, so the mixing thread never waits on disk work.
  if (!stream->Open(TrackPath(from), error)) return kBadTrack;
  {
    auto lock = m_mixer.Lock();
    m_stream = std::move(stream);
    m_next.reset();
    m_track = from;
    m_endTrack = to;
  }
  PrepareNext();
  return kOk;
}

void CCdDrive::PrepareNext() {
  int next = 0;
  {
    auto lock = m_mixer.Lock();
    next = m_track + 1;
    // For a play from 3 to 5 with m_track 3, next is 4 and it is read. At track 4, next is 5,
    // which is the end, so nothing more is read.
    if (!m_stream || m_next || (m_endTrack != 0 && next >= m_endTrack)) return;
  }
  if (!HasTrack(next)) return;
  auto stream = std::make_unique<CTrackStream>(m_mixer.Rate());
  std::string error;
  if (!stream->Open(TrackPath(next), error)) {
    DebugOutputf("cd: track %d: %s", next, error.c_str());
    return;
  }
  auto lock = m_mixer.Lock();
  // The play may have moved on while the file was read.
  if (m_stream && !m_next && m_track + 1 == next) m_next = std::move(stream);
}

void CCdDrive::Service() {
  std::unique_ptr<CTrackStream> retired;
  {
    auto lock = m_mixer.Lock();
    // The ended stream leaves the mixer's hands under the lock and is destroyed when `retired`
    // goes out of scope, after the lock is released. PrepareNext then reads ahead the track that
    // follows the one Render just swapped in.
    retired = std::move(m_retired);
  }
  PrepareNext();
}

int CCdDrive::PreparedTrack() const {
  auto lock = m_mixer.Lock();
  return m_next ? m_track + 1 : 0;
}

int CCdDrive::Play(int from, int to, bool notify) {
  if (!m_open) return kNotOpen;
  if (m_tracks.empty()) return kNoMedia;
  // to must be a later track than from. For example, Play(3, 3) is out of range, while Play(3, 0)
  // plays to the end of the disc.
  if (!HasTrack(from) || (to != 0 && (!HasTrack(to) || to <= from))) return kOutOfRange;
  std::string error;
  if (const int r = Queue(from, to, error); r != kOk) {
    DebugOutputf("cd: track %d: %s", from, error.c_str());
    return r;
  }
  auto lock = m_mixer.Lock();
  m_playing = true;
  m_notify = notify;
  m_notice = false;
  return kOk;
}

int CCdDrive::PlayTo(int to, bool notify) {
  if (!m_open) return kNotOpen;
  if (m_tracks.empty()) return kNoMedia;
  if (to != 0 && (!HasTrack(to) || to <= m_track)) return kOutOfRange;
  if (!m_stream) {
    // Nothing half played: start at the track the drive stands on.
    if (!HasTrack(m_track)) return kOutOfRange;
    // After Seek or Stop there is no stream, so the play starts over at the current track.
    return Play(m_track, to, notify);
  }
  {
    auto lock = m_mixer.Lock();
    // Only the end moves here, and a prepared m_next past the new end is simply not swapped in by
    // Render.
    m_endTrack = to;
    m_playing = true;
    m_notify = notify;
    m_notice = false;
  }
  PrepareNext();
  return kOk;
}

int CCdDrive::Stop() {
  if (!m_open) return kNotOpen;
  auto lock = m_mixer.Lock();
  m_stream.reset();
  m_next.reset();
  m_playing = false;
  m_notice = false;
  return kOk;
}

int CCdDrive::Pause() {
  if (!m_open) return kNotOpen;
  auto lock = m_mixer.Lock();
  // The stream and its position are kept, so PlayTo carries on from the same sample.
  m_playing = false;
  return kOk;
}

bool CCdDrive::IsPlaying() const {
  auto lock = m_mixer.Lock();
  return m_playing;
}

std::uint32_t CCdDrive::PositionTmsf() const {
  auto lock = m_mixer.Lock();
  const std::int64_t frames = m_stream ? m_stream->FramesPlayed() : 0;
  // Mixer frames are turned into CD frames at 75 a second. At 48000 Hz, 4,896,640 frames give 7651
  // CD frames: 102 s, so 1 minute, 42 seconds and frame 1. On track 3 that packs to 0x012A0103,
  // with minutes capped at 255.
  const std::int64_t cdFrames = frames * kFramesPerSecond / m_mixer.Rate();
  const std::int64_t seconds = cdFrames / kFramesPerSecond;
  const std::uint32_t minutes = static_cast<std::uint32_t>(std::min<std::int64_t>(seconds / 60, 255));
  return static_cast<std::uint32_t>(m_track & 0xFF) | (minutes << 8) | (static_cast<std::uint32_t>(seconds % 60) << 16) |
         (static_cast<std::uint32_t>(cdFrames % kFramesPerSecond) << 24);
}

int CCdDrive::Line() const { return CSoftMixer::kLineCd; }

bool CCdDrive::TakeEndNotice(int& deviceId) {
  if (!m_notice) return false;
  m_notice = false;
  deviceId = m_deviceId;
  return true;
}

void CCdDrive::Render(float* out, int frames) {
  int done = 0;
  while (m_playing && done < frames) {
    if (!m_stream) {
      m_playing = false;
      break;
    }
    // The stream reports how many frames it added, and the loop goes on until the request is
    // filled or the play stops.
    done += m_stream->Render(out + 2 * done, frames - done, 1.0f);
    if (!m_stream->AtEnd()) continue;
    // The next track follows when it lies before the end of the play; the main thread has read
    // it already, and frees the one that ended.
    const int next = m_track + 1;
    // When there is no prepared m_next, the play stops here as at its end.
    if ((m_endTrack == 0 || next < m_endTrack) && m_next) {
      m_retired = std::move(m_stream);
      m_stream = std::move(m_next);
      m_track = next;
      continue;
    }
    m_playing = false;
    // Only plays started with notify set leave a notice, and TakeEndNotice hands it out once.
    if (m_notify) m_notice = true;
  }
}
