#pragma once
// Trigger elements and trigger templates of the program-wide tables DDTRGELM and DDTEMPL:
// tTriggersDescr (the elements of one DBMS), tTriggerDescr (one element), tTrigTemplatesDescr
// (the templates of one element, or all) and tTrigTemplateDescr (one template); and the helpers
// the template tables share: fields by name, and appending under a program-wide counter.

#include <cstdint>
#include <functional>

#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/record_descr.h"

class tDataModel;

// Visits every live record of the table (a clone walks it, so the table keeps its tag) in the
// tag's order, record order when the tag is "" or missing.
void for_each_table_record(tTableDescr* table, const char* tag,
                           const std::function<void(tDescriptor*)>& visit);

// Appends a row to a program-wide template table under its table lock: the new IDENTIFIER goes
// above both the GLOBIDS counter and the highest identifier in the table (idTag order), and the
// counter takes it. allRows is a descriptor over every row of the table; append makes the row
// (through the caller's set) and gives its record number. -1 when the lock stays taken for 16
// attempts 250 ms apart, or the append failed; nothing is appended then and the counter stays.
int32_t append_with_global_id(tDataModel* model, tTableDescr* allRows, tTableDescr* target, const char* idTag,
                              const char* counter, const std::function<int32_t()>& append);

// The elements of one DBMS (key field DB, tag DDTRGDBM). The model is not counted: the model's
// cache holds these sets and empties them before it goes.
class tTriggersDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200040010;

  tTriggersDescr(tDataModel* model, const tStr& dbmsKey);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tTriggerDescr; null for record < 0
  // IDENTIFIER of the first element whose T_ELEMENT is the number; -1 when none.
  int32_t FindElementId(int32_t elementNumber);
  // The element number of a rule (kind 0 delete, 1 insert child, 2 update parent, 3 update
  // child; letter C, R, D, N or G); -1 when the pair has none.
  static int32_t RuleElementNumber(int32_t ruleKind, char ruleLetter);
  int32_t GetRiElementId(int32_t ruleKind, char ruleLetter);
  // The current template of the element (a new descriptor with no holder), or null.
  tDescriptor* GetCurrentTemplate(int32_t elementNumber);
  tTmpStr GetCurrentTemplateText(int32_t elementNumber);

  tDataModel* GetModel() const { return model_; }

 private:
  tDataModel* model_;
};

// One DDTRGELM record, read and written by field name.
class tTriggerDescr : public tRecordDescr {
 public:
  tTriggerDescr(tTableDescr* table, int32_t record) : tRecordDescr(table, record) {}
  tDescriptor* GetItem(int32_t) override { return nullptr; }

  int32_t GetId() { return field_long(this, "IDENTIFIER"); }
  int32_t GetElementNumber() { return field_long(this, "T_ELEMENT"); }
  tTmpStr GetTrigger() { return field_text(this, "TRIGGER"); }
  tTmpStr GetElement() { return field_text(this, "ELEMENT"); }
  int32_t GetDefTemplateId() { return field_long(this, "DEF_TEM_ID"); }
  bool SetDefTemplateId(int32_t id) { return put_field_long(this, "DEF_TEM_ID", id); }
  int32_t GetCurTemplateId() { return field_long(this, "CUR_TEM_ID"); }
  bool SetCurTemplateId(int32_t id) { return put_field_long(this, "CUR_TEM_ID", id); }
  bool IsDeclarative() { return *tString(field_text(this, "DECLARATIV")).Str() == 'T'; }
};

// The templates of one element (key field I_ELEMENT, tag DDTMPELM), or with element 0 all rows
// in DDTMPID order. The model is not counted (see tTriggersDescr).
class tTrigTemplatesDescr : public tDalvoTableDescr {
 public:
  static constexpr int32_t kClassId = 200040011;

  tTrigTemplatesDescr(tDataModel* model, int32_t elementId);
  int32_t ClassId() const override { return kClassId; }

  tDescriptor* GetItem(int32_t record) override;  // a new tTrigTemplateDescr; null for record < 0
  int32_t Append() override;                      // the new record, -1 when the table stays locked
  // Deletes the template, moves its element's current choice back to the default and clears the
  // relationships' choice of it.
  bool DeleteAt(int32_t record) override;

  int32_t GetFirstId();                  // 0 when the set is empty
  int32_t FindByName(const tStr& name);  // trimmed and upper-cased NAME; -1 when none
  // The set's own name lookup, for the callers that find objects of any set by name.
  int32_t FindName(const tStr& name) override { return FindByName(name); }
  bool HasName(const tStr& name) { return FindByName(name) > 0; }
  // "0|None|" then "IDENTIFIER (5 wide)|NAME|" per template, built on every call.
  tTmpStr GetIdNameList();

 private:
  tDataModel* model_;
};

// One DDTEMPL record.
class tTrigTemplateDescr : public tRecordDescr {
 public:
  tTrigTemplateDescr(tTableDescr* table, int32_t record) : tRecordDescr(table, record) {}
  tDescriptor* GetItem(int32_t) override { return nullptr; }

  int32_t GetId() { return field_long(this, "IDENTIFIER"); }
  int32_t GetElementId() { return field_long(this, "I_ELEMENT"); }
  tTmpStr GetName() { return field_text(this, "NAME"); }
  bool SetName(const tStr& name) { return put_field_text(this, "NAME", name); }
  tTmpStr GetTemplate() { return field_text(this, "TEMPLATE"); }
  bool SetTemplate(const tStr& text) { return put_field_text(this, "TEMPLATE", text); }
};

// The choice list of a template set: "0|None|", then "IDENTIFIER|NAME|" per row in set order.
tTmpStr build_id_name_list(tTableDescr* set);
// The first row of the set whose trimmed, upper-cased NAME equals the name upper-cased; -1.
int32_t find_template_by_name(tTableDescr* set, const tStr& name);
