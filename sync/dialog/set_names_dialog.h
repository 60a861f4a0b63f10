#pragma once
// tSetNamesDialog ("Set Database Objects Names in Model"): the model's policy for taking the
// database's object names into the model after a script was submitted (SET_NAMES: "Y" at once,
// "A" after asking, "N" never), and the name check run on demand over the whole model.
//
// A radio button writes its letter into the model's settings at the click; "&Close" only ends
// the dialog. The dialog opens with the radio button of what a submission does with the stored
// value: "A" asks, "N" does nothing, and any other value, an empty one included, takes the names
// at once. (Showing an empty value as "do not ask" would contradict the submission, which takes
// the names then.)
//
// Owner: the Set Names command makes it over the main window, runs it modally and releases it.
// It holds a counted reference to the model until it is destroyed.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tOdbcObj;
class tPushButton;
class tRadioButton;

class tSetNamesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070022;
  static constexpr uint16_t kHelpTopic = 990;

  // odbc null: the connection object of the main view, else the program's one.
  tSetNamesDialog(tWindow* parent, tDataModel* model, tOdbcObj* odbc = nullptr);
  ~tSetNamesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Connects to the model's data source through the model's agent; with the connection made,
  // sets the physical names of every object of the model from what the database holds.
  bool CheckAndSetNames(tClassX* = nullptr, int32_t = 0);

  // Handlers: a radio button clicked (value: its SET_NAMES letter), "&Close".
  bool OnPolicy(tClassX*, int32_t letter);
  bool OnCloseButton(tClassX*, int32_t);

  // What the tests look at.
  tRadioButton* GetAutomatically() const { return automatically_; }
  tRadioButton* GetAsk() const { return ask_; }
  tRadioButton* GetDoNotAsk() const { return doNotAsk_; }
  tPushButton* GetCheckButton() const { return check_; }

 private:
  tDataModel* model_;  // counted
  tOdbcObj* odbc_;
  tRadioButton* automatically_ = nullptr;
  tRadioButton* ask_ = nullptr;
  tRadioButton* doNotAsk_ = nullptr;
  tPushButton* check_ = nullptr;
};

// Runs the dialog modally over the parent for the model.
void run_set_names_dialog(tWindow* parent, tDataModel* model);
