#pragma once
// What the screens ask of the game's sound: system sounds, voices, music and its source, and
// the volume levels.
#include "save/CSettings.h"

class CSoundControl {
 public:
  virtual ~CSoundControl() = default;
  // System sound 0..3 ("ok", "cancel", "pon", "ok2"); 4 plays as 2.
  virtual void PlaySystemSoundMapped(int index) = 0;
  // Battle sound 0..3 ("kougeki_bt", "critical", "miss", "damage"; 4..6 count as 1..3), and a
  // loose sound "sys\<name>" played through the voice player.
  virtual void PlayBattleSound(int index) = 0;
  virtual void PlaySysFile(const char* name) = 0;
  virtual void PlayVoice(const char* name) = 0;
  virtual void StopVoice() = 0;
  // Whether a voice started by the script plays, and its length in ms.
  [[nodiscard]] virtual bool IsVoicePlaying() const = 0;
  [[nodiscard]] virtual int VoiceLength() const = 0;
  // Plays a piece (-1 stops the music); the piece playing starts again only when forced.
  virtual void SetMusic(int piece, int repeat, bool force) = 0;
  virtual void UseMidiMusic() = 0;
  virtual void UseCdMusic() = 0;
  // Opens the CD drive and rewinds the disc; false without a disc.
  virtual bool OpenCdAndRewind() = 0;
  [[nodiscard]] virtual int Volume(EVolume kind) const = 0;
  virtual void SetVolume(EVolume kind, int level) = 0;
};
