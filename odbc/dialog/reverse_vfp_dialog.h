#pragma once
// tReverseVfpDialog: "Reverse Engineer Visual FoxPro", where the Visual FoxPro data a new model is
// read from lies: a database container (a ".dbc" file) or a folder of free tables. It only
// collects the choice and checks that the location exists; the caller (the new-model command)
// fills the model's container record or offers the folder's tables, and runs the builder.
//
// Owner: its caller, which runs it with Execute, reads GetChoice after OK and kills it.
// Invariants: the location edit line holds a location of the mode ContainerMode names (a change
// of mode empties it); after OK the choice is kept, so it can be read once the window is gone.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tEditLine;
class tFileDialog;
class tGroupBox;
class tPushButton;
class tRadioButton;

class tReverseVfpDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070089;
  static constexpr uint16_t kHelpTopic = 2110;

  explicit tReverseVfpDialog(tWindow* owner);
  int32_t ClassId() const override { return kClassId; }

  // The location chosen with OK; true for a container, false for free tables. Nothing (an
  // empty location) unless the dialog ended with OK.
  bool GetChoice(tString& location) const;

  bool OnMode(tClassX* sender, int32_t value);
  bool OnBrowse(tClassX* sender, int32_t value);
  bool OnOk(tClassX* sender, int32_t value);

  // The chooser "..." runs for the mode on: a file-open dialog of containers, or the folder
  // browser of free tables; both start at the location. For tests, which see what it offers.
  tRef<tFileDialog> MakeChooser();

  bool IsContainerMode() const { return containerMode_; }
  // The controls, for tests.
  tGroupBox* GetModeGroup() const { return modeGroup_; }
  tRadioButton* GetContainerButton() const { return container_; }
  tRadioButton* GetFreeTablesButton() const { return freeTables_; }
  tEditLine* GetLocationEdit() const { return location_; }
  tPushButton* GetBrowseButton() const { return browse_; }
  tPushButton* GetOkButton() const { return ok_; }
  tPushButton* GetCancelButton() const { return cancel_; }
  tPushButton* GetHelpButton() const { return help_; }

 private:
  // Child windows, owned by the dialog.
  tGroupBox* modeGroup_ = nullptr;
  tRadioButton* container_ = nullptr;
  tRadioButton* freeTables_ = nullptr;
  tEditLine* location_ = nullptr;
  tPushButton* browse_ = nullptr;
  tPushButton* ok_ = nullptr;
  tPushButton* cancel_ = nullptr;
  tPushButton* help_ = nullptr;

  bool containerMode_ = true;  // the mode whose location the edit line holds
  bool accepted_ = false;
  tString chosenLocation_;  // kept at OK
  bool chosenContainer_ = false;
};
