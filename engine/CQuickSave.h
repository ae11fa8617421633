#pragma once
// The player's quick save and quick load (F6, F7): one dedicated slot, written and read from the
// story's own screens without opening a menu, each answered with a short note.
#include <functional>
#include <string>

class CModeTable;
class CSavedGame;
class CScriptRunner;
class CSettings;
class CStage;
class CStory;

class CQuickSave {
 public:
  using NoteFn = std::function<void(const std::string& sjisText)>;

  struct SParts {
    CModeTable& modes;
    CStage& stage;
    CSavedGame& game;
    CSettings& settings;
    CStory& story;
    CScriptRunner& runner;
  };
  CQuickSave(const SParts& parts, NoteFn note);

  // Whether the screen shown now may be saved from (a story screen the save menu would also
  // save from) or loaded from (those and the title).
  [[nodiscard]] bool MaySave() const;
  [[nodiscard]] bool MayLoad() const;
  // Each does nothing and answers false where it may not; a failure is noted, and the game and
  // the files on disk are left as they were.
  bool Save();
  bool Load();

 private:
  SParts m_parts;
  NoteFn m_note;
};
