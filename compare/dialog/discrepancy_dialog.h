#pragma once
// tDiscrepancyDialog ("Discrepancy Description"): one differing attribute of one object, named in
// two read-only lines (the object, the attribute), with its two values compared line by line in a
// text difference view, each pane under its caption. The model compare dialog opens it for the
// current and the compared model's value, the synchronisation dialog for the model's and the
// database's. It only displays: nothing in it changes a model; only a font chosen with "Font..."
// outlives it, in the main window's shared style table, so that later discrepancy dialogs use it.
//
// Owner: its caller, which runs it modally and destroys it (run_discrepancy_dialog does both).

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tEditLine;
class tPushButton;
class tTextDiffControl;
class tTextBox;

// What one dialog shows. parentName is empty for an object that is not a member of another; an
// empty caption stands for the model's (first) or the database's (second) value. parentKind is
// carried for the callers' symmetry and not shown. caseSensitive false compares lines without
// regard to case; ignoreBlanks true ignores blanks next to characters that are neither letters,
// digits nor "_".
struct tDiscrepancyTexts {
  tString firstText;
  tString secondText;
  tString kind;  // the object's kind caption
  tString name;
  tString title;  // the attribute's title
  tString parentName;
  tString firstCaption;
  tString secondCaption;
  tString parentKind;
  bool caseSensitive = true;
  bool ignoreBlanks = false;
};

// Invariants: the controls are children of the dialog, made by the constructor, not counted.
class tDiscrepancyDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070070;
  // The style table's slot of the difference view's font, shared with the other text comparisons.
  static constexpr int32_t kFontStyleIndex = 82;

  tDiscrepancyDialog(tWindow* parent, const tDiscrepancyTexts& texts);
  int32_t ClassId() const override { return kClassId; }

  // "Kind : Parent.Name", or "Kind : Name" without a parent.
  static tTmpStr ObjectText(const tStr& kind, const tStr& parentName, const tStr& name);

  // Handlers.
  bool OnCloseClicked(tClassX* = nullptr, int32_t = 0);
  bool OnMode(tClassX* = nullptr, int32_t = 0);
  bool OnFont(tClassX* = nullptr, int32_t = 0);

  // What the tests look at.
  tTextDiffControl* GetDiffControl() const { return diff_; }
  tEditLine* GetObjectLine() const { return object_; }
  tEditLine* GetAttributeLine() const { return attribute_; }
  tTextBox* GetAttributeLabel() const { return attributeLabel_; }
  tPushButton* GetCloseButton() const { return close_; }
  tPushButton* GetModeButton() const { return mode_; }
  tPushButton* GetFontButton() const { return font_; }
  const tString& GetFirstCaption() const { return firstCaption_; }
  const tString& GetSecondCaption() const { return secondCaption_; }

 private:
  tString firstCaption_;
  tString secondCaption_;
  tTextBox* attributeLabel_ = nullptr;
  tEditLine* object_ = nullptr;
  tEditLine* attribute_ = nullptr;
  tPushButton* font_ = nullptr;
  tPushButton* mode_ = nullptr;
  tPushButton* close_ = nullptr;
  tTextDiffControl* diff_ = nullptr;
};

// Runs a discrepancy dialog over the parent modally and destroys it.
void run_discrepancy_dialog(tWindow* parent, const tDiscrepancyTexts& texts);

// Makes the synchronisation dialog's "Compare..." open a discrepancy dialog over it with the
// model's and the database's value, compared without regard to case or to blanks next to
// non-word characters.
void install_discrepancy_dialog();
