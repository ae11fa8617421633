#pragma once
// Stand-ins for the services a screen is built with, for tests that watch one screen: a sound
// whose voices the test controls, and a story that records its backlog lines and passes the rest
// on to a real one.
#include <string>
#include <vector>

#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"

class FakeSound : public CSoundControl {
 public:
  // Each play call only records its argument; a null name is recorded as an empty string.
  void PlaySystemSoundMapped(int index) override { systemSounds.push_back(index); }
  void PlayBattleSound(int index) override { battleSounds.push_back(index); }
  void PlaySysFile(const char* name) override { sysFiles.emplace_back(name ? name : ""); }
  void PlayVoice(const char* name) override { voices.emplace_back(name ? name : ""); }
  void StopVoice() override {
    ++voiceStops;
    voicePlaying = false;
  }
  // PlayVoice never sets `voicePlaying`; only the test sets it, and StopVoice clears it.
  bool IsVoicePlaying() const override { return voicePlaying; }
  int VoiceLength() const override { return voiceLength; }
  // Only the piece is kept; the other two arguments are ignored.
  void SetMusic(int piece, int, bool) override { music = piece; }
  void UseMidiMusic() override {}
  void UseCdMusic() override {}
  bool OpenCdAndRewind() override { return false; }
  int Volume(EVolume) const override { return 100; }
  void SetVolume(EVolume, int) override {}

  bool voicePlaying = false;
  // VoiceLength reports this fixed value until the test changes it.
  int voiceLength = 7000;
  int voiceStops = 0;
  int music = -1;
  std::vector<int> systemSounds;
  std::vector<int> battleSounds;
  std::vector<std::string> sysFiles;
  std::vector<std::string> voices;
};

class RecordingStory : public CStoryControl {
 public:
  struct SLine {
    std::string text;
    int colour;
  };
  explicit RecordingStory(CStoryControl& real) : m_real(real) {}

  void AddBacklogText(const char* text, int red, int green, int blue) override {
    // The colour packs as 0xRRGGBB, so 255, 128, 0 gives 0xFF8000. The real story never sees these
    // lines.
    backlog.push_back({text ? text : "", red << 16 | green << 8 | blue});
  }
  void SetScriptRunning(bool running) override {
    // Both values are forwarded, but only `true` is counted.
    if (running) ++runs;
    m_real.SetScriptRunning(running);
  }
  void HoldScript() override { m_real.HoldScript(); }
  void JumpToCase(int value) override { m_real.JumpToCase(value); }
  bool IsReplaying() const override { return m_real.IsReplaying(); }
  void SetReplayMode(bool on) override { m_real.SetReplayMode(on); }
  bool StartReplay() override { return m_real.StartReplay(); }
  void SetResumeMode(int mode) override { m_real.SetResumeMode(mode); }
  void StartGame(bool quiet) override { m_real.StartGame(quiet); }
  void ReturnToGame() override { m_real.ReturnToGame(); }
  void FormatNow() override { m_real.FormatNow(); }
  void RecolourBacklogLine(int linesBack, int red, int green, int blue) override {
    m_real.RecolourBacklogLine(linesBack, red, green, blue);
  }
  void ShowMessageWindow(bool show) override { m_real.ShowMessageWindow(show); }
  const char* ScriptName(int number) const override { return m_real.ScriptName(number); }

  std::vector<SLine> backlog;
  // How often a screen let the story run on.
  int runs = 0;

 private:
  // Held by reference, so the real story must outlive this wrapper.
  CStoryControl& m_real;
};
