#pragma once
// tSyncSelectDialog ("Select Objects in Model to Synchronize with Database"): what a
// synchronisation run compares — the database owner whose objects are read, the entities (all or
// the selected boxes of the diagram, or those selected in its list), the other kinds of objects
// and four options. It offers the model's last choice again (the settings field SYNC_SAVE, read
// at construction, written by OK when it changed) and keeps the kind boxes consistent with the
// entity choice: while entities are chosen, domains, rules and defaults are always compared and
// triggers and the foreign-key option may be; while none are, the reverse. A box forced so keeps
// the user's own choice aside and shows it again when the force ends.
//
// Owner: its caller, which runs it modally (Execute) and, when it was accepted, reads the choice
// (GetSelection and the getters, or GetChoice) before releasing it. Holds the model and the
// diagram counted from construction to destruction; reads the owners through the program's ODBC
// object (the main view's).

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "foundation/string.h"
#include "gui/dialog.h"
#include "sync/dialog/entity_choice.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tErd;
class tMultiListBox;
class tPushButton;
class tRadioButton;
struct tSyncSelection;

class tSyncSelectDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070020;
  static constexpr uint16_t kHelpTopic = 970;

  // The boxes of "Other Objects", in the order they stand.
  enum tKind : int32_t {
    kDomains,
    kRules,
    kDefaults,
    kViews,
    kProcedures,
    kTriggers,
    kTableSpaces,
    kSequences,
    kKindCount
  };
  // The boxes of "Options", in the order they stand.
  enum tOption : int32_t { kMissingObjects, kMissingTriggers, kForeignKeys, kCaseSensitive, kOptionCount };
  // The entity modes; the radio buttons' values are 0, 0 and 1 (only the list mode differs).
  enum tMode : int32_t {
    kAllInDiagram = kChoiceAllInDiagram,
    kSelectedInDiagram = kChoiceSelectedInDiagram,
    kSelectedInList = kChoiceSelectedInList,
    kModeCount = kChoiceModeCount
  };

  tSyncSelectDialog(tWindow* parent, tDataModel* model, tErd* diagram);
  ~tSyncSelectDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The entities to compare, appended in the mode's order (the list's order; the diagram's
  // selection or graph order), whether missing tables, views and procedures are looked for, and
  // the owner ("" for every owner).
  void GetSelection(std::vector<int32_t>& entityIds, bool& missingObjects, tString& owner);
  // Whether each box is checked now (a forced state counts).
  bool DomainsChosen() const { return Checked(kinds_[kDomains]); }
  bool RulesChosen() const { return Checked(kinds_[kRules]); }
  bool DefaultsChosen() const { return Checked(kinds_[kDefaults]); }
  bool ViewsChosen() const { return Checked(kinds_[kViews]); }
  bool ProceduresChosen() const { return Checked(kinds_[kProcedures]); }
  bool TriggersChosen() const { return Checked(kinds_[kTriggers]); }
  bool TableSpacesChosen() const { return Checked(kinds_[kTableSpaces]); }
  bool SequencesChosen() const { return Checked(kinds_[kSequences]); }
  bool MissingTriggersChosen() const { return Checked(options_[kMissingTriggers]); }
  bool ForeignKeysChosen() const { return Checked(options_[kForeignKeys]); }
  bool CaseSensitiveChosen() const { return Checked(options_[kCaseSensitive]); }
  // GetSelection and every getter into the run's selection.
  void GetChoice(tSyncSelection& selection);

  // The SYNC_SAVE text of the dialog as it stands.
  tTmpStr SavedText();

  // Handlers.
  bool OnOwnerChanged(tClassX*, int32_t);
  bool OnEntityModeClicked(tClassX*, int32_t value);
  bool OnListChanged(tClassX*, int32_t);
  bool OnSelectAll(tClassX*, int32_t);
  bool OnInvertSelection(tClassX*, int32_t);
  bool OnUnselectAll(tClassX*, int32_t);
  bool OnDomainsClicked(tClassX*, int32_t);
  bool OnTriggersClicked(tClassX*, int32_t);
  bool OnMissingTriggersClicked(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

  // The controls, for tests.
  tComboBox* GetOwnerList() const { return owners_; }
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
  // The user's own choice for each box the dialog may force (and for the missing-triggers
  // option while Triggers is off), kept while the force lasts.
  struct tRemembered {
    bool domains = false, rules = false, defaults = false, triggers = false;
    bool foreignKeys = false, missingTriggers = true;
  };

  static bool Checked(tCheckBox* box);
  void ReadSaved();
  void FillOwners();
  void FillEntityList();
  void UpdateKindBoxes();
  bool HasEntityChoice();
  bool EntityMode(tMode mode) const;
  tTmpStr ChosenOwner();  // "" while "<ALL>" is chosen

  tDataModel* model_;  // counted
  tErd* diagram_;      // counted, may be null
  // What the model's database system offers.
  bool domainKind_ = false;  // S_DOMAIN or S_TYPE_OBJ
  bool rules_ = false, defaults_ = false, triggers_ = false;
  bool views_ = false, procedures_ = false, tableSpaces_ = false, sequences_ = false;
  tRemembered remembered_;
  std::vector<int32_t> listedIds_;             // the list items' identifiers, in list order
  std::unordered_set<int32_t> rememberedIds_;  // selected when the list is (re)filled
  tString currentOwner_;                       // the owner entry the list was filled for

  // Child windows, owned by the dialog.
  tComboBox* owners_ = nullptr;
  tEntityChoiceControls choice_;  // the entity list, its modes and buttons
  tCheckBox* kinds_[kKindCount] = {};
  tCheckBox* options_[kOptionCount] = {};
  tPushButton* ok_ = nullptr;
  tPushButton* cancel_ = nullptr;
  tPushButton* help_ = nullptr;
};

// The selection before a synchronisation run over the model and the active diagram (may be
// null), modal over the parent: true on OK with the choice in `selection` (SYNC_SAVE written when
// it changed), false on Cancel (nothing written). An installed answerer answers instead.
bool run_sync_select_dialog(tWindow* parent, tDataModel* model, tErd* diagram, tSyncSelection& selection);

// The test seam: an answerer that stands in for the dialog (empty: the dialog is shown). Returns
// the previous one.
using tSyncSelectAnswerer = std::function<bool(tDataModel* model, tErd* diagram, tSyncSelection& selection)>;
tSyncSelectAnswerer set_sync_select_answerer(tSyncSelectAnswerer answerer);
