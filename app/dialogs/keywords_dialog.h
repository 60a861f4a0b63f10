#pragma once
// tKeywordsDialog ("Database Key Words"): the reserved words of the active model's database
// system, each of whose naming warnings the user switches off or on again. The words live in
// the program-wide table DDKEYWRD, so a change holds for every model of that system.

#include <cstdint>
#include <map>
#include <string>

#include "app/dialogs/model_dialog_kit.h"

class tCheckBox;
class tDataModel;
class tHeaderList;
class tListBox;

// Owner: its maker. Invariant: a line is the word, a tab, and "*" exactly while the word's
// warning is off, so each line carries its own state; rows_ maps each word as listed (case
// kept) to its DDKEYWRD record.
class tKeywordsDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070052;
  static constexpr uint16_t kHelpTopic = 1230;

  tKeywordsDialog(tWindow* parent, tDataModel* model);
  ~tKeywordsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The word of a list position: the text before the tab, trimmed.
  tTmpStr KeywordAt(int32_t position);
  tListBox* GetList() const { return list_; }
  tCheckBox* GetDisableBox() const { return disable_; }

  bool OnSelect(tClassX*, int32_t);
  bool OnToggle(tClassX*, int32_t);

 private:
  static tTmpStr LineFor(const tStr& keyword, bool warningActive);

  tListBox* list_ = nullptr;  // counted
  tHeaderList* header_ = nullptr;
  tCheckBox* disable_ = nullptr;  // not counted: a child
  std::map<std::string, int32_t> rows_;
  tDataModel* model_;  // counted reference
};
