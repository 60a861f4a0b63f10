#pragma once
// tModelCompareSelectDialog ("Select Objects to Compare "): what a model comparison looks at —
// the current model's entities (all boxes of the diagram, its selected boxes, or those selected
// in the dialog's list), the other kinds of object, and two options. Only the kinds the
// comparison's gates allow (both models' database systems, the archive flag) can be ticked. It
// offers the model's last choice again from the settings field COMP_SAVE (ARCH_SAVE when the
// comparison is with an archive of the model), read at construction and written by OK only when
// it changed. "Triggers" is kept in the saved choice only; it follows the list: with no entity
// selected it is unchecked and disabled and the user's state is kept aside until one is.
//
// Owner: its caller, which runs it modally and, when it was accepted, reads the choice
// (GetSelection) before releasing it. Holds the engine, the current model and the diagram (may
// be null) counted from construction to destruction.

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "compare/compare_select_host.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "sync/dialog/entity_choice.h"

class tCheckBox;
class tDataModel;
class tErd;
class tModelCompare;
class tMultiListBox;
class tPushButton;
class tRadioButton;

class tModelCompareSelectDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070067;
  static constexpr uint16_t kHelpTopic = 1440;

  // The boxes of "Other Objects", in the order they stand.
  enum tKind : int32_t {
    kDomains,
    kRules,  // reads "User Types" when the current model's system has user-defined types
    kDefaults,
    kViews,
    kProcedures,
    kTriggers,
    kSequences,
    kStorage,  // reads "Table Space" when table spaces can be compared
    kDbcs,
    kConnections,
    kKindCount
  };
  // The boxes of "Options".
  enum tOption : int32_t { kObjectsNotFound, kModelAttributes, kOptionCount };
  // The entity modes; the radio buttons' values are their positions.
  enum tMode : int32_t {
    kAllInDiagram = kChoiceAllInDiagram,
    kSelectedInDiagram = kChoiceSelectedInDiagram,
    kSelectedInList = kChoiceSelectedInList,
    kModeCount = kChoiceModeCount
  };

  tModelCompareSelectDialog(tWindow* parent, tModelCompare* engine, tDataModel* current, tErd* diagram);
  ~tModelCompareSelectDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The choice as it stands: the entities of the checked mode (the list's order; the diagram's
  // selection or graph order) and every box.
  void GetSelection(tCompareSelection& selection);
  // Whether a kind can be compared at all (its box is then enabled; Triggers also needs an
  // entity selected in the list).
  bool Offered(tKind kind) const { return offered_[kind]; }
  // The settings field the choice is kept in.
  const char* SavedField() const;
  // The text OK stores, as the dialog stands.
  tTmpStr SavedText();

  // Handlers.
  bool OnEntityModeClicked(tClassX*, int32_t value);
  bool OnListChanged(tClassX*, int32_t);
  bool OnSelectAll(tClassX*, int32_t);
  bool OnInvertSelection(tClassX*, int32_t);
  bool OnUnselectAll(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

  // The controls, for tests.
  tMultiListBox* GetEntityList() const { return choice_.list; }
  tRadioButton* GetModeButton(tMode mode) const { return choice_.modes[mode]; }
  tPushButton* GetSelectAllButton() const { return choice_.selectAll; }
  tPushButton* GetInvertButton() const { return choice_.invert; }
  tPushButton* GetUnselectAllButton() const { return choice_.unselectAll; }
  tCheckBox* GetKindBox(tKind kind) const { return kinds_[kind]; }
  tCheckBox* GetOptionBox(tOption option) const { return options_[option]; }
  tPushButton* GetOkButton() const { return ok_; }
  tPushButton* GetCancelButton() const { return cancel_; }
  tPushButton* GetHelpButton() const { return help_; }
  // The identifiers of the list's items, in list order.
  const std::vector<int32_t>& ListedIds() const { return listedIds_; }

 private:
  static bool Checked(tCheckBox* box);
  void ReadSaved();
  void FillEntityList();
  void UpdateTriggers();
  bool EntityMode(tMode mode) const;

  tModelCompare* engine_;  // counted
  tDataModel* current_;    // counted
  tErd* diagram_;          // counted, may be null
  bool archive_ = false;
  bool offered_[kKindCount] = {};
  bool rememberedTriggers_ = false;  // the user's Triggers state while the box is disabled
  std::vector<int32_t> listedIds_;   // the list items' identifiers, in list order
  std::unordered_set<int32_t> savedIds_;

  // Child windows, owned by the dialog.
  tEntityChoiceControls choice_;  // the entity list, its modes and buttons
  tCheckBox* kinds_[kKindCount] = {};
  tCheckBox* options_[kOptionCount] = {};
  tPushButton* ok_ = nullptr;
  tPushButton* cancel_ = nullptr;
  tPushButton* help_ = nullptr;
};

// The selection before a comparison, modal over the parent: true on OK with the choice in
// `selection` (the saved choice written when it changed), false on Cancel (nothing written). An
// installed answerer answers instead.
bool run_compare_select_dialog(tWindow* parent, tModelCompare& engine, tDataModel* current, tErd* diagram,
                               tCompareSelection& selection);

// The test seam: an answerer that stands in for the dialog (empty: the dialog is shown). Returns
// the previous one.
using tCompareSelectAnswerer = std::function<bool(tModelCompare& engine, tDataModel* current, tErd* diagram,
                                                  tCompareSelection& selection)>;
tCompareSelectAnswerer set_compare_select_answerer(tCompareSelectAnswerer answerer);

// The program's answer to what a comparison asks: the selection dialog over the parent window,
// the main window's active child refreshed, the program setting "VFP_VIEWS" from the main view.
// Owner: the command that creates the engine, for at least the engine's life.
class tCompareSelectDialogHost : public tCompareSelectHost {
 public:
  explicit tCompareSelectDialogHost(tWindow* parent) : parent_(parent) {}
  bool AskSelection(tModelCompare& engine, tDataModel* current, tErd* diagram,
                    tCompareSelection& selection) override;
  void RefreshActiveChild() override;
  bool VfpViews() override;

 private:
  tWindow* parent_;  // borrowed, may be null
};
