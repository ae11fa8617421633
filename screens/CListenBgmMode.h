#pragma once
// Mode 8, "ListenBGM", the music room: a scrolling list of the pieces of kvrdir\bgmlist.txt, five
// transport buttons (previous, play, next, pause, stop), the remaining time and number of the
// piece, and a music volume bar that counts only while the room is open. Each piece plays once,
// from the MIDI files or the CD tracks as the music setting says.
#include <string>
#include <vector>

#include "screens/CDigitPrinter.h"
#include "screens/CMode.h"
#include "screens/CSlider.h"
#include "screens/UpDownButtonGroup.h"

class CMusicRoomControl;

class CListenBgmMode : public CMode {
 public:
  enum EButton { kPrevious, kPlay, kNext, kPause, kStop, kButtonCount };
  enum EState { kStopped, kPlaying, kPaused };
  static constexpr int kRows = 8;
  static constexpr int kBlinkFrames = 5;
  // Pieces shown at most: the track number has two digits, and a disc has no track past 99.
  static constexpr int kMaxTracks = 99;
  static constexpr int kTableLength = 30;

  explicit CListenBgmMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // The rows of pieces (ids 0..7), the arrows (100, 101), the transport (10..14), the volume
  // bar (20; Left and Right change it) and back (200).
  bool ListFocusTargets(FocusTargets& out) override;
  bool AdjustFocused(int id, int direction) override;

  // A piece's length in ms: its real length (rounded up to whole seconds) when it can be had,
  // else the built-in table's entry, else one second.
  static int ChooseLengthMs(int track, int realLengthMs);

  // --- State, for tests ---
  int TrackCount() const { return static_cast<int>(m_tracks.size()); }
  const char* FileName(int track) const;
  const char* Title(int track) const;
  int Selected() const { return m_selected; }
  int Top() const { return m_top; }
  int Playing() const { return m_playing; }
  int State() const { return m_state; }
  int Current() const { return m_current; }
  int Elapsed() const { return m_elapsed; }
  int HighlightFrame() const { return m_highlightFrame; }
  int VolumeBarValue() const { return m_volume.GetValue(); }
  int LengthMs(int track);
  // The seconds the time field shows.
  int ShownSeconds();
  int ShownTrackNumber() const;
  // Whether transport button i shows its lit look this frame.
  bool IsLit(int i) const;
  static void ButtonRect(int i, int& x, int& y, int& w, int& h);
  static void RowRect(int row, int& x, int& y, int& w, int& h);

 private:
  struct STrack {
    std::string file, title;
  };
  void ReadTrackList();
  void Play();
  void Stop();
  void Select(int track);
  // The transport group: -1 nothing new, -2 a press or blink in progress, else the button made
  // current this frame.
  int PollTransport();
  int Leave();
  void DrawRow(int row);
  void DrawTransport(int i);
  void DrawStatus();
  void ClearFromBackground(int x, int y, int w, int h);

  CSoundControl& m_sound;
  CMusicRoomControl* m_room;
  CSettings& m_settings;
  CTextPrinter* m_printer;
  CBackButton* m_backButton;
  CPicture* m_highlight = nullptr;
  CDigitPrinter m_digits;
  UpDownButtonGroup m_arrows;
  CSlider m_volume;

  std::vector<STrack> m_tracks;
  std::vector<int> m_lengths;  // 0 until asked for
  int m_selected = 0, m_top = 0;
  int m_playing = -1;
  int m_state = kStopped;
  int m_elapsed = 0;
  int m_frameCounter = 0;
  int m_highlightFrame = 0;
  int m_savedVolume = 100;
  int m_appliedVolume = 100;
  int m_current = kStop;
  int m_blinkButton = -1, m_blinkCount = 0;
  bool m_leaving = false;
  int m_drawnLook[kButtonCount] = {-1, -1, -1, -1, -1};
};
