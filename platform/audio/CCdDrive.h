#pragma once
// The CD-audio drive of the old system, played from a folder of track files in the data tree:
// "cdda\track02.ogg" (also "track2", "track_02", "track_2", and ".wav"; any letter case) is audio
// track 2; track 1 is the data track and never has a file. A missing folder is a drive without a
// disc. Commands follow the old device: open, media test, seek, play from a track to the start
// of another (or to the end of the disc), play on to a track from where it stands, stop, pause,
// a tracks/minutes/seconds/frames position and an end notice for plays that ask for it.
// The clock is the mixer's: the disc advances only as its samples are mixed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/CAudioSource.h"

class CSoftMixer;
class CTrackStream;

class CCdDrive : public CAudioSource {
 public:
  // Command results, 0 for success as with the old device.
  enum Result { kOk = 0, kNotOpen = 1, kNoMedia = 2, kOutOfRange = 3, kBadTrack = 4 };
  static constexpr int kFramesPerSecond = 75;

  explicit CCdDrive(CSoftMixer& mixer);
  ~CCdDrive() override;
  CCdDrive(const CCdDrive&) = delete;
  CCdDrive& operator=(const CCdDrive&) = delete;

  // Opens the drive and looks at the disc; answers a new device id, or 0 when there is no drive.
  int Open();
  void Close();
  bool IsOpen() const { return m_open; }
  // True when the data tree has a "cdda" folder with at least one music track (2 and up).
  static bool GameHasTracks();
  int DeviceId() const { return m_deviceId; }
  bool IsMediaPresent() const { return m_open && !m_tracks.empty(); }
  bool HasTrack(int track) const { return m_tracks.count(track) != 0; }
  int LastTrack() const { return m_tracks.empty() ? 0 : m_tracks.rbegin()->first; }
  std::string TrackPath(int track) const;
  // The track's length in ms from its file's samples; 0 without a readable track.
  int TrackLengthMs(int track) const;

  // Seek to the start of a track (a position in tracks/minutes/seconds/frames with only the
  // track given).
  int Seek(int track);
  // Plays from the start of `from` up to the start of `to`; to = 0 plays to the end of the disc.
  int Play(int from, int to, bool notify);
  // Plays on from the current position up to the start of `to` (0: to the end of the disc).
  int PlayTo(int to, bool notify);
  int Stop();
  int Pause();
  bool IsPlaying() const;
  // Packed from the lowest byte: track, minutes, seconds, frames within the track.
  std::uint32_t PositionTmsf() const;

  void Render(float* out, int frames) override;
  int Line() const override;
  void Service() override;
  bool TakeEndNotice(int& deviceId) override;
  // The track read ahead for a play that goes on past the current one (0: none).
  int PreparedTrack() const;

 private:
  void ScanDisc();
  static std::map<int, std::string> ReadDisc();
  int Queue(int from, int to, std::string& error);
  // Reads the track after the current one when the play reaches it, so that the mixing thread
  // only swaps streams. Main thread.
  void PrepareNext();

  CSoftMixer& m_mixer;
  bool m_open = false;
  int m_deviceId = 0;
  std::map<int, std::string> m_tracks;  // track number -> host path
  // What plays: the current track's stream and the tracks still to come.
  std::unique_ptr<CTrackStream> m_stream;
  std::unique_ptr<CTrackStream> m_next;     // track m_track + 1, read ahead
  std::unique_ptr<CTrackStream> m_retired;  // played out; freed on the main thread
  int m_track = 0;
  int m_endTrack = 0;  // first track not played (0: end of the disc)
  bool m_playing = false, m_notify = false, m_notice = false;
  std::vector<float> m_scratch;
};
