/*
 * Chooses a SoundFont and builds the FluidSynth synthesiser the first time Ready is called. A path
 * set with SetPreferredSoundFont is tried first, then a fixed list of system paths in order. Ready
 * tries only once, and its settings make the player take its timing from the samples the mixer
 * renders. Each warning is printed at most once per run.
 */
#include "platform/audio/CMidiSynth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <filesystem>

#include "platform/CPlatform.h"

namespace {
std::string& Preferred() {
  // One path shared by every instance, read by FindSoundFont and Ready.
  static std::string path;
  return path;
}

// Above this size a SoundFont keeps its samples on disk until a preset needs them.
constexpr std::uintmax_t kDynamicLoadingBytes = 32u * 1024 * 1024;

// Log sink that discards every message.
void Silent(int, const char*, void*) {}
}  // namespace

void CMidiSynth::SetPreferredSoundFont(const std::string& path) { Preferred() = path; }

std::string CMidiSynth::FindSoundFont() {
  std::error_code ec;
  if (!Preferred().empty()) {
    if (std::filesystem::is_regular_file(Preferred(), ec)) return Preferred();
    // A SoundFont named on the command line that is not there: say so, and play with the
    // system's instead of staying silent.
    static bool told = false;
    if (!told) {
      told = true;
      std::fprintf(stderr, "orvalle: the SoundFont %s %s; using the system's General MIDI SoundFont instead\n",
                   Preferred().c_str(), std::filesystem::exists(Preferred(), ec) ? "is not a file" : "does not exist");
    }
  }
  static const char* const kPlaces[] = {
      "/usr/share/sounds/sf2/TimGM6mb.sf2",        "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",      "/usr/share/sounds/sf2/FluidR3_GS.sf2",
  };
  // The first existing file in list order wins, and an empty string means none was found.
  for (const char* place : kPlaces)
    if (std::filesystem::is_regular_file(place, ec)) return place;
  return std::string();
}

CMidiSynth::CMidiSynth(int rate) : m_rate(rate) {}

CMidiSynth::~CMidiSynth() {
  // The synth is deleted before the settings it was made from.
  if (m_synth) delete_fluid_synth(m_synth);
  if (m_settings) delete_fluid_settings(m_settings);
}

bool CMidiSynth::Ready() {
  // A failed attempt is not retried, so later calls answer false at once.
  if (m_tried) return m_synth != nullptr;
  m_tried = true;
  const bool named = !Preferred().empty();
  m_soundFontPath = FindSoundFont();
  if (m_soundFontPath.empty()) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      (void)named;
      std::fprintf(stderr, "orvalle: warning: no General MIDI SoundFont found (install timgm6mb-soundfont "
                           "or give --soundfont FILE); music stays silent\n");
    }
    return false;
  }
  // FluidSynth's own messages would go to the terminal; our failures are reported by us.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, Silent, nullptr);

  m_settings = new_fluid_settings();
  fluid_settings_setnum(m_settings, "synth.sample-rate", m_rate);
  fluid_settings_setint(m_settings, "synth.polyphony", 96);
  fluid_settings_setint(m_settings, "synth.chorus.active", 0);
  fluid_settings_setint(m_settings, "synth.reverb.active", 1);
  fluid_settings_setnum(m_settings, "synth.gain", 0.5);
  // Keeps FluidSynth from starting rendering threads of its own.
  fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
  // The player follows the samples we render, not a clock of its own.
  fluid_settings_setstr(m_settings, "player.timing-source", "sample");
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(m_soundFontPath, ec);
  // When the size cannot be read, the whole SoundFont is loaded at once.
  if (!ec && bytes > kDynamicLoadingBytes) fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
  m_synth = new_fluid_synth(m_settings);
  if (!m_synth || fluid_synth_sfload(m_synth, m_soundFontPath.c_str(), 1) == FLUID_FAILED) {
    std::fprintf(stderr, "orvalle: warning: the SoundFont %s cannot be loaded; music stays silent\n",
                 m_soundFontPath.c_str());
    if (m_synth) delete_fluid_synth(m_synth);
    m_synth = nullptr;
    return false;
  }
  DebugOutputf("music: SoundFont %s", m_soundFontPath.c_str());
  return true;
}
