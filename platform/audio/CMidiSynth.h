#pragma once
// The General MIDI synthesiser: one FluidSynth synth with a SoundFont, rendered only from inside
// our mixer (no FluidSynth audio driver, player timing taken from the rendered samples). The
// SoundFont is the one named for this run, else the first found in the usual Debian places,
// preferring the small one; large ones load their samples on demand. Without any, music is
// silent and one warning says so.
#include <string>

struct _fluid_synth_t;
struct _fluid_hashtable_t;
class CMidiStream;

class CMidiSynth {
 public:
  explicit CMidiSynth(int rate);
  ~CMidiSynth();
  CMidiSynth(const CMidiSynth&) = delete;
  CMidiSynth& operator=(const CMidiSynth&) = delete;

  // Loads the synthesiser on first use. False when no SoundFont can be used.
  bool Ready();
  _fluid_synth_t* Synth() const { return m_synth; }
  const std::string& SoundFontPath() const { return m_soundFontPath; }

  // The SoundFont to use instead of the system's (set before the first use).
  static void SetPreferredSoundFont(const std::string& path);
  // The SoundFont this run would use: the preferred one when it exists, else the usual places.
  static std::string FindSoundFont();

  // The stream that renders the synth now (one at a time).
  CMidiStream* Owner() const { return m_owner; }
  void SetOwner(CMidiStream* owner) { m_owner = owner; }

 private:
  int m_rate;
  bool m_tried = false;
  _fluid_hashtable_t* m_settings = nullptr;
  _fluid_synth_t* m_synth = nullptr;
  std::string m_soundFontPath;
  CMidiStream* m_owner = nullptr;
};
