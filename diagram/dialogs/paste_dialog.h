#pragma once
// tPasteDialog: "Paste", where objects from the model clipboard go: into the dictionary only, at
// the cursor, at their absolute coordinates or below the used workspace.

#include <cstdint>

#include "gui/dialog.h"

class tRadioButton;

// The answer of "Paste".
enum tPasteMode : int32_t {
  kPasteCancelled = 0,
  kPasteDictionaryOnly = 2,
  kPasteAtCursor = 3,
  kPasteAbsolute = 4,
  kPasteBelowUsedArea = 5
};

// The mode of the chosen radio, checked in the order dictionary, cursor, absolute.
tPasteMode paste_mode(bool dictionaryOnly, bool atCursor, bool absolute);
// Objects copied without diagram positions (clipboard mode 1) have no cursor or absolute place.
bool paste_places_offered(int32_t clipboardMode);

// Owner: its runner.
class tPasteDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070053;
  static constexpr uint16_t kHelpTopic = 1240;
  enum tChoice { kDictionary = 0, kCursor = 1, kAbsolute = 2, kBottom = 3 };

  tPasteDialog(tWindow* owner, int32_t clipboardMode);
  int32_t ClassId() const override { return kClassId; }

  tPasteMode GetMode() const { return mode_; }
  tRadioButton* GetRadio(int32_t choice) const { return radios_[choice]; }

  bool OnOk(tClassX*, int32_t);

 private:
  tRadioButton* radios_[4] = {};
  tPasteMode mode_ = kPasteCancelled;
};

// Runs "Paste" and answers its mode (kPasteCancelled when cancelled).
tPasteMode ask_paste_mode(tWindow* owner, int32_t clipboardMode);
