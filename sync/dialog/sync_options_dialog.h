#pragma once
// tGenarateSyncDialog ("Synchronize Options"): how the synchronisation dialog's Synchronize
// command ends. The user submits the script file as it is, has a new script generated, or has
// none generated, and chooses whether the objects flagged for import are reverse-engineered into
// the model. Which answers are offered and which one is preselected follow from what the command
// found: import rows, script rows, a script file already there, a generation already done.
//
// Owner: its caller makes it over the synchronisation dialog, runs it modally, reads the three
// answers and releases it. It keeps no state beyond its controls and the answers they showed
// when the dialog was accepted or cleaned up; the radio buttons of the group exclude one another.

#include <cstdint>

#include "gui/dialog.h"

class tCheckBox;
class tPushButton;
class tRadioButton;
struct tSyncOptionsOffer;
struct tSyncOptionsChoice;

class tGenarateSyncDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070061;
  static constexpr uint16_t kHelpTopic = 2040;

  // importRows: some top-level action is Import; existingScript: the script file holds more than
  // one byte; scriptRows: some top-level action is neither Import nor Ignore; generated: the last
  // generation of this synchronisation succeeded.
  tGenarateSyncDialog(tWindow* parent, bool importRows, bool existingScript, bool scriptRows, bool generated);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  bool ReverseChosen();
  bool GenerateNewChosen();
  bool SubmitExistingChosen();

  bool OnOk(tClassX*, int32_t);

  // What the tests look at.
  tRadioButton* GetSubmitExisting() const { return submitExisting_; }
  tRadioButton* GetGenerateNew() const { return generateNew_; }
  tRadioButton* GetDoNotGenerate() const { return doNotGenerate_; }
  tCheckBox* GetReverseBox() const { return reverse_; }
  tPushButton* GetOkButton() const { return ok_; }

 private:
  // The controls' states copied into the answers, while the controls exist.
  void Remember();

  tRadioButton* submitExisting_ = nullptr;
  tRadioButton* generateNew_ = nullptr;
  tRadioButton* doNotGenerate_ = nullptr;
  tCheckBox* reverse_ = nullptr;
  tPushButton* ok_ = nullptr;
  bool submitChosen_ = false;
  bool generateChosen_ = false;
  bool reverseChosen_ = false;
};

// Runs the options dialog modally over the parent for what the Synchronize command found; true
// when the user accepted it, with the answers in choice (left as it was on Cancel).
bool run_sync_options_dialog(tWindow* parent, const tSyncOptionsOffer& offer, tSyncOptionsChoice& choice);
