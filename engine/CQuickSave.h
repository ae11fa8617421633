#pragma once
// The player's quick save and quick load (F6, F7): one dedicated slot, written and read from the
// story's own screens without opening a menu, each answered with a short note. The command
// line's --quick-save writes its slot through the same code.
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

  enum class ERefusal {
    kNone,
    kNotHere,  // not a story screen the save menu would also save from (or a replayed scene)
    kNotNow,   // the screen is at a moment a save could not bring back (a battle's move)
  };
  [[nodiscard]] ERefusal SaveRefusal() const;
  // Whether the screen shown now may be saved from, at this moment, or loaded from (the story's
  // screens and the title).
  [[nodiscard]] bool MaySave() const { return SaveRefusal() == ERefusal::kNone; }
  [[nodiscard]] bool MayLoad() const;
  // Saves into `slot` what F6 saves (the screen to resume on, its thumbnail, the slot, then the
  // system file), without a note. False where it may not save (nothing is written) or when the
  // slot cannot be written, with the reason in `error`.
  bool SaveInto(int slot, std::string& error);
  // F6 and F7. Each does nothing where it may not (F6 says so with a note when only the moment is
  // wrong); a failure is noted, and the game and the files on disk are left as they were.
  bool Save();
  bool Load();

 private:
  SParts m_parts;
  NoteFn m_note;
};
