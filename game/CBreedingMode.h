#pragma once
// Mode 51, where the player raises the insects the battle fights with: twelve slot buttons in
// three rows of four, care points spent on growing a slot to 100 and then on harvests into its
// stock, a description of the slot the pointer rests on, an optional companion beside the slots
// and the decide button that hands control back to the script. Everything the rules touch lives
// in script variables (CBreedingRules), so a save keeps it.
#include <memory>
#include <string>

#include "game/CBreedingRules.h"
#include "game/CGameMenuKeys.h"
#include "platform/Geometry.h"
#include "screens/CMode.h"

class CDigitPrinter;
class CVariableStore;

class CBreedingMode : public CMode {
 public:
  static constexpr int kDescriptionLines = 3;
  static constexpr int kShowHarvestFrames = 10;
  static constexpr int kShowCompleteFrames = 20;

  CBreedingMode(const SScreenServices& services, CVariableStore& variables);
  ~CBreedingMode() override;

  // A new game: the table half chosen by the easy flag, five care points, every slot anew.
  void ResetBreeding(bool easy);
  // The "breed" command, just before the screen opens: five more care points, at most ten.
  void PrepareBreeding();

  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // The harvest and growth shows are not kept by a save: loaded, the insect would be gone in
  // mid-flight. They last a second at most.
  bool MaySaveNow() const override {
    return m_harvest.count == 0 && !m_harvest.pending && m_complete.count == 0 && !m_complete.pending;
  }

  // The slot under (x, y), or -1 (the gaps between the buttons belong to none).
  static int SlotAt(int x, int y);
  // Slot i's button on the screen (134 x 62).
  static SRect SlotButton(int slot);

  // For tests and tools.
  [[nodiscard]] const CBreedingRules& Rules() const { return m_rules; }
  [[nodiscard]] int HoverSlot() const { return m_hoverSlot; }
  [[nodiscard]] int HoverCount() const { return m_hoverCount; }
  [[nodiscard]] int HarvestShowSlot() const { return m_harvest.count > 0 ? m_harvest.slot : -1; }
  [[nodiscard]] int CompleteShowSlot() const { return m_complete.count > 0 ? m_complete.slot : -1; }
  [[nodiscard]] const std::string& Description(int slot, int line) const;

 private:
  struct SShow {
    int slot = -1;
    int count = 0;
    // Drawn once more after its last frame, to take the insect away.
    bool pending = false;
  };

  void FetchPictures();
  void ReadDescriptions();
  int Click(int x, int y);
  void ActOnSlot(int slot);
  [[nodiscard]] bool ShowsDescription() const;
  [[nodiscard]] int MarksShown() const;

  void DrawDescription();
  void DrawMarks(const SRect* clip);
  // The description window and the marks that lie inside the rectangle, after it was restored
  // from the background: what a full frame has under the slots.
  void RedrawOverlaysIn(const SRect& area);
  void DrawSlot(int slot, bool full);
  void DrawShows(int slot);
  void DrawPoints();
  void DrawDecideButton(bool full);
  void Restore(const SRect& area);

  CBreedingRules m_rules;
  CVariableStore& m_variables;
  CGameMenuKeys m_menuKeys;
  CStoryControl& m_story;
  CSoundControl& m_sound;
  COverlayControl& m_overlays;
  CSystemPictures* m_pictures;
  CTextPrinter* m_printer;

  // Pictures, fetched on the first entry.
  bool m_fetched = false;
  CPicture* m_companion = nullptr;
  CPicture* m_window = nullptr;
  CPicture* m_marks = nullptr;
  CPicture* m_buttons = nullptr;
  CPicture* m_stockLabel = nullptr;
  CPicture* m_growingLabel = nullptr;
  CPicture* m_barOff = nullptr;
  CPicture* m_barOn = nullptr;
  CPicture* m_pointsBar = nullptr;
  CPicture* m_pointOn = nullptr;
  CPicture* m_pointOff = nullptr;
  CPicture* m_decide = nullptr;
  CPicture* m_insect = nullptr;
  std::unique_ptr<CDigitPrinter> m_digits;

  std::string m_descriptions[CBreedingRules::kSlotCount][kDescriptionLines];
  int m_companionVariable = -1;
  bool m_companionShown = false;
  int m_hoverSlot = -1, m_previousSlot = -1;
  int m_hoverCount = 0;
  bool m_onDecide = false;
  int m_frame = 0;
  SShow m_harvest, m_complete;
};
