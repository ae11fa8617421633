#pragma once
// The choice screen as the story and the saves use it: the answers of the choices command.

class CChoiceList {
 public:
  static constexpr int kMaxChoices = 4;

  virtual ~CChoiceList() = default;
  // The number of answers, held to 0..4 (a new choice: nothing is picked yet).
  virtual void SetChoiceCount(int count) = 0;
  [[nodiscard]] virtual int GetChoiceCount() const = 0;
  // Stores answer i and sends it to the backlog.
  virtual void SetChoice(int i, const char* text) = 0;
  // Stores answer i without sending it anywhere (a loaded game).
  virtual void SetChoiceText(int i, const char* text) = 0;
  [[nodiscard]] virtual const char* GetChoice(int i) const = 0;
  // After loading a game saved on this screen: the answers are offered again.
  virtual void RestoreChoices() = 0;
};
