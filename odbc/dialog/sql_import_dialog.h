#pragma once
// tSqlImportDialog ("Reverse Engineering"): what to read from a connected database into the open
// model. The owners (schemas) of the source, the tables of the chosen owner with a star on those
// the model already has (the shared table pick list, with its filter), the other object kinds as
// far as the model's database system knows them, and the Match Keys policy of the entities.
// The dialog writes only two settings of the model, and only on OK: the user's own kind choices
// (REV_SAVE) and the Match Keys letter (MATCH_KEYS). The caller reads the chosen tables, owner and
// kinds after the run, whatever its result.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "odbc/dialog/reverse_options.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tOdbcObj;
class tRadioButton;
class tStringList;
class tTableChoiceList;

// Owner: its caller (counted, like every window). Holds the model counted from construction to
// destruction. Invariant: the table list shows the tables of LoadedOwner ("~" before the first
// load, "%" for every owner).
class tSqlImportDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070019;
  static constexpr uint16_t kHelpTopic = 860;

  tSqlImportDialog(tWindow* parent, tDataModel* model, const tStr& connectionName);
  ~tSqlImportDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // Appends every chosen table (its catalog name) and its mark (2 in the model, 0 not), in the
  // list's order, hidden lines included; gives the owner whose tables are listed ("%": all).
  void GetTables(tStringList& names, tNumList& marks, tString& owner);
  // The kinds' boxes as shown, those the dialog ticked by itself included.
  void GetObjectKinds(bool& views, bool& triggers, bool& procedures, bool& domains, bool& rules,
                      bool& defaults, bool& tableSpaces, bool& userTypes, bool& sequences);

  // Handlers.
  bool OnOwner(tClassX*, int32_t);
  bool OnKindBox(tClassX* sender, int32_t kind);
  bool OnOk(tClassX*, int32_t);

  // What the tests look at.
  tComboBox* GetOwnerList() const { return owners_; }
  tTableChoiceList* GetChoiceList() const { return choiceList_; }
  tCheckBox* GetKindBox(tReverseKind kind) const { return boxes_[kind]; }
  tRadioButton* GetMatchKeysButton(tMatchKeys choice) const { return matchKeys_[static_cast<int>(choice)]; }
  const tString& GetLoadedOwner() const { return loadedOwner_; }
  const tReverseKinds& GetDbmsHas() const { return dbmsHas_; }
  const tReverseKinds& GetChosen() const { return chosen_; }
  const tReverseKinds& GetShownKinds() const { return shown_; }

 private:
  void FillOwners();
  void LoadTables();  // the tables of the selected owner, unless they show already
  void SetBoxStates();

  tString connectionName_;
  tString loadedOwner_;
  tDataModel* model_;  // counted
  tReverseKinds dbmsHas_{};
  tReverseKinds chosen_{};
  tReverseKinds shown_{};  // the boxes' states as shown, kept for after the window has gone
  tComboBox* owners_ = nullptr;
  tTableChoiceList* choiceList_ = nullptr;  // counted
  tCheckBox* boxes_[kReverseKindCount] = {};
  tRadioButton* matchKeys_[3] = {};
};
