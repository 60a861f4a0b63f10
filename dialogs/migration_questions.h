#pragma once
// The small questions the dictionary asks while it changes the model: whether a new
// relationship's key is matched to existing child fields or created in the child
// (tMigrateDialog), the replacement of a domain or user-defined type being deleted (tAltdom),
// and which of several child indexes serves as a relationship's foreign index
// (tForeignIndexDialog). Each shows what its caller gives and returns the choice; the runners
// below are what the start-up installs into the descriptors' seams.

#include <cstdint>
#include <vector>

#include "dictionary/core/relation_descr.h"
#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tDataModel;
class tEditLine;
class tListBox;
class tRadioButton;
class tStringList;

// "Match or Auto-Create Foreign Keys?". Owner: its runner. Holds the model counted until it is
// cleaned up; writes MIGRATION and RELATION_Q on OK only.
class tMigrateDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070088;
  static constexpr uint16_t kHelpTopic = 2090;

  tMigrateDialog(tWindow* parent, tDataModel* model, const tStr& relationTitle, const tStr& childTitle);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  tEditLine* GetChildTitleLine() const { return childTitle_; }
  tEditLine* GetRelationTitleLine() const { return relationTitle_; }
  tRadioButton* GetMatchRadio() const { return match_; }
  tRadioButton* GetAutoCreateRadio() const { return autoCreate_; }
  tCheckBox* GetDoNotAskBox() const { return doNotAsk_; }

  bool OnOk(tClassX*, int32_t);

 private:
  tEditLine* childTitle_ = nullptr;  // not counted: children
  tEditLine* relationTitle_ = nullptr;
  tRadioButton* match_ = nullptr;
  tRadioButton* autoCreate_ = nullptr;
  tCheckBox* doNotAsk_ = nullptr;
  tDataModel* model_ = nullptr;  // counted
};

// "Alternate Domain" / "Alternate User Defined Type". Owner: its runner. The result variable is
// the caller's: 0 from construction, the 1-based position of the chosen name after OK.
class tAltdom : public tDialog {
 public:
  static constexpr uint16_t kDomainHelpTopic = 600;
  static constexpr uint16_t kTypeHelpTopic = 1320;

  tAltdom(tWindow* parent, tStringList& names, int32_t& result, bool userDefinedType);

  tListBox* GetList() const { return list_; }

  bool OnOk(tClassX*, int32_t);

 private:
  tListBox* list_ = nullptr;  // not counted: a child
  int32_t* result_;           // the caller's
};

// The choice of a foreign index. Owner: its runner. The chosen position starts at 1.
class tForeignIndexDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 640;

  tForeignIndexDialog(tWindow* parent, const std::vector<tString>& lines, const tStr& caption,
                      bool withCheckBox);

  int32_t GetChosen() const { return chosen_; }
  bool IsAutoFlagChecked();
  tListBox* GetList() const { return list_; }
  tCheckBox* GetAutoFlagBox() const { return autoFlag_; }

  bool OnOk(tClassX*, int32_t);

 private:
  tListBox* list_ = nullptr;  // not counted: children
  tCheckBox* autoFlag_ = nullptr;
  int32_t chosen_ = 1;
};

// The runners of the seams: the migration question (false after Cancel), the alternate domain
// (true after OK with the 1-based position), the alternate type (the 0-based position, -1 after
// Cancel or with nothing chosen) and the foreign index (false after Cancel).
bool run_migration_question(tDataModel* model, const tStr& relationTitle, const tStr& childTitle);
bool run_alternate_domain(const tStringList& names, int32_t& chosen);
int32_t run_alternate_type(tStringList& names);
bool run_foreign_index_choice(tForeignIndexChoice& choice);
