#pragma once
// The game's sound: the sound device and mixer lines of the route chosen at start, the music
// (MIDI files or CD tracks), voices, effect sounds, the game's fixed system and battle sounds,
// the volume levels kept in the system file, and the script's three sound commands.
#include <memory>
#include <string>
#include <utility>

#include "platform/WinDefs.h"
#include "screens/CMusicRoomControl.h"
#include "screens/CSoundControl.h"

class CCdDrive;
class CDataLists;
class CMixer;
class CMusicPlayer;
class CSettings;
class CSoundDevice;
class CSoundPlayer;

class CSoundSystem : public CSoundControl, public CMusicRoomControl {
 public:
  CSoundSystem(CSettings& settings, const CDataLists& lists, const std::string& voiceDirectory);
  ~CSoundSystem() override;
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  // Loads the game's fixed sounds ("sys\ok" ... and the battle sounds).
  void LoadGameSounds();
  void ReleaseGameSounds();

  // --- CSoundControl ---
  void PlaySystemSoundMapped(int index) override { PlaySystemSound(index == 4 ? 2 : index); }
  void PlayVoice(const char* name) override;
  void StopVoice() override;
  [[nodiscard]] bool IsVoicePlaying() const override { return m_voicePlaying; }
  [[nodiscard]] int VoiceLength() const override { return m_voiceLength; }
  void SetMusic(int piece, int repeat, bool force) override;
  void UseMidiMusic() override;
  void UseCdMusic() override;
  bool OpenCdAndRewind() override;
  [[nodiscard]] int Volume(EVolume kind) const override;
  void SetVolume(EVolume kind, int level) override;

  // --- CMusicRoomControl ---
  void PlayPieceOnce(int piece, const char* fileName) override;
  void StopPiece() override { StopMusic(); }
  void PausePiece() override;
  void ResumePiece() override;
  [[nodiscard]] int PiecePositionMs() override;
  [[nodiscard]] bool IsPiecePlaying() override;
  [[nodiscard]] int PieceLengthMs(int piece, const char* fileName) override;
  void PutMusicLevel(int level) override { ApplyMusicVolume(level); }

  // --- The script's sound commands ---
  // Each answers what it went to play and could not (a missing or damaged file, a number the
  // list lacks), for the author: "sound vaw\se\door.vaw cannot be played"; "" otherwise.
  // Music: mode 0 loops, 1 plays once, 2 stops. While running ahead the piece is only
  // remembered and starts at the next tick, so what plays and what a save keeps follow the script.
  std::string MusicCommand(int mode, int piece, bool fastForward = false);
  // A voice by name; nothing while fast-forwarding, skipping, suppressed or switched off for the
  // speaker.
  std::string VoiceCommand(const char* name, bool fastForward, bool skipping);
  std::string SoundEffectCommand(int number, bool fastForward, bool skipping);
  // The script says the voice it waited for is over.
  void SetVoicePlaying(bool playing) { m_voicePlaying = playing; }
  // Whether a voice command started a voice since the last time this was asked: the message
  // that follows is read by that voice.
  bool TakeVoiceStarted() { return std::exchange(m_voiceStarted, false); }
  void SetVoicesSuppressed(bool suppressed) { m_voicesSuppressed = suppressed; }

  // --- Music ---
  void StopMusic();
  // False when a MIDI piece cannot be had (no row of the list, a file that does not play).
  bool PlayMusic(int piece, int repeat);
  void RestartMusic();
  void ApplyMusicVolume(int level);
  [[nodiscard]] int MusicNumber() const { return m_musicNumber; }
  [[nodiscard]] int MusicRepeat() const { return m_musicRepeat; }
  // A loaded game's music: stopped (-1), played from its start, or only remembered while the
  // music is silent.
  void RestoreMusic(int piece, int repeat);

  // --- CD audio ---
  bool OpenCd();
  void CloseCd();
  int PlayCdTrack(int track, int repeat, bool force);
  void StopCd();
  void PauseCd();
  void ResumeCd();
  [[nodiscard]] int CdPosition() const;
  [[nodiscard]] bool IsCdPlaying() const { return m_cdPlaying; }
  // The open CD device's id, 0 when none is open.
  [[nodiscard]] int CdDevice() const { return m_cdOpen ? m_cdDevice : 0; }

  // --- System and battle sounds ---
  // System sound 0..3; other numbers play (or, -1, stop) the voice player.
  void PlaySystemSound(int index);
  // Battle sound 0..3 ("sys\kougeki_bt", "sys\critical", "sys\miss", "sys\damage"); 4..6 count as
  // 1..3.
  void PlayBattleSound(int index) override;
  // A loose "sys\<name>" through the voice player.
  void PlaySysFile(const char* name) override;
  // Any player at the effect-sound level (index -1 only stops it).
  void PlayAtSoundLevel(CSoundPlayer* player, int index);

  // The end of a music piece or CD track, reported as MM_MCINOTIFY: 0 when the music restarted.
  LRESULT OnMusicNotify(WPARAM wParam, LPARAM lParam);
  // Once per frame: starts a piece the script chose while running ahead, lets the sound output move on by one frame when nothing else pulls it, and
  // posts the end notices of music and CD plays.
  void Tick();

  // --- For the engine's shutdown and tests ---
  [[nodiscard]] CSoundPlayer* VoicePlayer() const { return m_voicePlayer.get(); }
  [[nodiscard]] CSoundPlayer* SystemSoundPlayer(int index) const;
  [[nodiscard]] CSoundPlayer* BattleSoundPlayer(int index) const;
  [[nodiscard]] CMixer* Mixer() const { return m_mixer.get(); }
  [[nodiscard]] CMusicPlayer* Music() const { return m_music.get(); }
  [[nodiscard]] CSoundDevice* Device() const { return m_device.get(); }
  [[nodiscard]] CCdDrive* CdDrive() const { return m_cdDrive.get(); }
  [[nodiscard]] int AppliedSoundVolume() const { return m_appliedSoundVolume; }

 private:
  // Applies an effect-sound or voice level to the run's route and remembers it.
  void ApplySoundLevel(int level);
  // What the author is told of a piece the music command could not play.
  std::string MusicFailure(int piece) const;
  // The character whose voices begin with the name's first two bytes; -1 for none.
  int SpeakerOf(const char* voiceName) const;

  CSettings& m_settings;
  const CDataLists& m_lists;
  std::unique_ptr<CSoundDevice> m_device;
  std::unique_ptr<CMixer> m_mixer;
  std::unique_ptr<CMusicPlayer> m_music;
  std::unique_ptr<CSoundPlayer> m_voicePlayer;
  std::unique_ptr<CCdDrive> m_cdDrive;
  std::unique_ptr<CSoundPlayer> m_battleSounds[4];
  std::unique_ptr<CSoundPlayer> m_systemSounds[4];
  std::string m_voiceDirectory;
  bool m_voicePlaying = false;
  bool m_voiceStarted = false;
  int m_voiceLength = 7000;
  bool m_voicesSuppressed = false;
  // Starts above every level, so the first request always applies.
  int m_appliedSoundVolume = 101;
  int m_musicNumber = -1, m_musicRepeat = 0;
  bool m_musicPending = false;
  bool m_cdOpen = false;
  int m_cdDevice = 0;
  bool m_cdPlaying = false;
  // The piece and repeat of the last CD play, for resuming after a pause.
  int m_cdPiece = -1, m_cdRepeat = 1;
};
