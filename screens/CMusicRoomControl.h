#pragma once
// What the music room asks of the game's sound: one piece played once from the chosen music
// source (a MIDI file, or the piece's CD track), its transport and position, the real length of a
// piece, and a music level put on the line without being kept.

class CMusicRoomControl {
 public:
  virtual ~CMusicRoomControl() = default;
  // Stops what plays and plays piece once: the CD track of the piece with CD music, else
  // "bgm\<fileName>.mid". The story's own piece is not changed.
  virtual void PlayPieceOnce(int piece, const char* fileName) = 0;
  virtual void StopPiece() = 0;
  virtual void PausePiece() = 0;
  virtual void ResumePiece() = 0;
  // Where the piece is, in ms since its start (the CD counts whole seconds); -1 when unknown.
  [[nodiscard]] virtual int PiecePositionMs() = 0;
  [[nodiscard]] virtual bool IsPiecePlaying() = 0;
  // The piece's length in ms from the source in use (the MIDI file's tempo map, or the CD track's
  // samples); 0 when it cannot be had.
  [[nodiscard]] virtual int PieceLengthMs(int piece, const char* fileName) = 0;
  // Puts a music level on the music line without keeping it in the settings.
  virtual void PutMusicLevel(int level) = 0;
};
