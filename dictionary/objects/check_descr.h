#pragma once
// tChecksDescr and tCheckDescr: the check rules and defaults of a model (table DDCHK, told apart
// by TYPE), with the choice lists of the fields' rule and default columns.

#include <cstdint>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/record_descr.h"

class tDataModel;

// One rule (TYPE "C") or default (any other TYPE): a record of the model's DDCHK table. Made by
// tChecksDescr::GetItem; the caller owns it. Holds its model by counted reference.
class tCheckDescr : public tRecordDescr {
 public:
  tCheckDescr(tDataModel* model, int32_t record);
  ~tCheckDescr() override;

  tDescriptor* GetItem(int32_t field) override;
  // The base write; a NAME write tells the tree panes, a NAME or TITLE write empties the model's
  // list of the row's kind.
  bool PutField(const tStr& text, int32_t field) override;

  int32_t GetIdentifier();
  tTmpStr GetCode();  // as stored, untrimmed
  tTmpStr GetName();
  tTmpStr GetTitle();  // TITLE, else NAME
  tTmpStr GetPhysicalName();
  tTmpStr GetOwner();
  bool IsDefault();  // TYPE is not "C"

 private:
  tDataModel* model_;  // counted reference
};

// The rows of one TYPE (key TYPE, tag DDCHKTYP), or all rows in identifier order (tag DDCHKID)
// for an empty type text. Keeps one cached choice list per kind ("0|None|" then
// "%5ld|title|" per row) until a change empties it. Holds its model by counted reference.
class tChecksDescr : public tDalvoTableDescr {
 public:
  tChecksDescr(tDataModel* model, const tStr& type);
  ~tChecksDescr() override;
  tChecksDescr(const tChecksDescr&) = delete;
  tChecksDescr& operator=(const tChecksDescr&) = delete;

  bool DeleteAt(int32_t record) override;
  int32_t Append() override;  // identifier of kind 13; no new-record defaults
  tDescriptor* GetItem(int32_t record) override;
  // On a set of one TYPE; -1 on the set of all rows, whose name tag holds TYPE first.
  int32_t FindName(const tStr& name) override;
  // The record of the identifier among all rows of the model.
  int32_t FindId(int32_t identifier) override;
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);

  // The rules list for TYPE "C", else the defaults list.
  const tString& GetIdNameList();
  // Empties the list of rules (rules set) or of defaults (any other).
  void ClearIdNameList(bool rules);

  bool IsRulesSet() const { return type_ == "C"; }
  tDataModel* GetModel() const { return model_; }

 private:
  tString rulesList_;     // "" until built
  tString defaultsList_;  // "" until built
  tString type_;
  tDataModel* model_;  // counted reference
};
