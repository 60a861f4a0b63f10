#pragma once
// The pattern shared by the model's object tables (sequences, connections, scripts, table
// spaces, procedures, containers, Delphi tables ...): the field readers of their record classes,
// the name seek, unique names, the cached id/name list of the choice lists, the append with a
// new identifier and number, and the clearing of references when an object goes.

#include <cstdint>
#include <functional>

#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/record_descr.h"
#include "foundation/string.h"
#include "model/data_dict.h"  // the table positions kDd...

class tDataModel;
class tDescriptor;
class tTableDescr;

// The open table descriptor of model table `index`; null when the model has none.
tTableDescr* object_table_of(tDataModel* model, int32_t index);

// ---- Field readers of the record classes (by field name; "" / 0 / false when unreadable).

// The field's text without blanks and tabs at both ends.
tTmpStr object_text(tDescriptor* record, const char* field);
// The same, upper-cased (DBMS, TYPE, S_NAME, PH_NAME).
tTmpStr object_upper_text(tDescriptor* record, const char* field);
// PH_NAME upper-cased when not empty, else the trimmed name field unchanged in case.
tTmpStr object_physical_name(tDescriptor* record, const char* nameField);
// The trimmed OWNER, or the model's OWNER setting when it is empty.
tTmpStr object_owner(tDescriptor* record, tDataModel* model);
// The first character of the trimmed text; a blank when it is empty.
char object_letter(tDescriptor* record, const char* field);
// A logical: true only when the text begins with "T".
bool object_flag(tDescriptor* record, const char* field);
// A logical that is true unless the text begins with "F".
bool object_flag_unless_false(tDescriptor* record, const char* field);
// A number field (identifiers, NUMBER, I_* references, lengths).
int32_t object_long(tDescriptor* record, const char* field);

// ---- Table operations.

// The record of the set whose trimmed, upper-cased name field equals the trimmed, upper-cased
// name, sought exactly on the tag with that key (a keyed set puts its parent key first; a
// keyPrefix goes first beside it); -1 when none. The set's tag is the same afterwards, also when
// nothing was found.
int32_t find_object_name(tTableDescr* set, const char* tagName, const tStr& name, const char* nameField,
                         const tStr& keyPrefix = tStr());

// The name as given when it is free; else the trimmed name cut to maxLength less the counter's
// digits followed by the counter 0, 1, ... 999; after 1000 made candidates the last one, even if
// taken. maxLength 0 or below: no cut. A cut never splits a UTF-8 character.
tTmpStr unique_object_name(const tStr& name, int32_t maxLength,
                           const std::function<bool(const tStr&)>& isTaken);

// The longest table name of the database system (ENT_NAME); 0 when unknown.
int32_t dbms_table_name_length(tDataModel* model, const tStr& dbms);

// "0\tNone\t" followed by "<identifier>\t<trimmed name>\t" of each row in the set's order.
tTmpStr build_id_name_list(tTableDescr* set, const char* nameField);

// How an object table appends a row.
struct tObjectAppend {
  int32_t idKind = -1;              // the model's identifier kind; -1: no identifier
  const char* numberTag = nullptr;  // NUMBER = highest on this tag + 1; null: no NUMBER
  bool withDefaults = false;        // fill with the meta dictionary's and model's defaults
  bool numberAcrossTable = false;   // read the highest NUMBER with the parent key set aside
};
// The record number of a new row of the set made by baseAppend (the set's base class append, which
// writes a parent key in), then given defaults, NUMBER and IDENTIFIER as told; -1 when the base
// append failed.
int32_t append_object_row(tTableDescr* set, tDataModel* model, const tObjectAppend& how,
                          const std::function<int32_t()>& baseAppend);

// Writes 0 into `field` of every row of model table `index` whose field holds the identifier.
// The rows are found first, then written, so the walk never follows a changed key.
void clear_object_references(tDataModel* model, int32_t index, const char* field, int32_t identifier);

// The table class of the family: the rows of one dictionary table (or of one parent), with its
// model held by counted reference, the id/name list cached until ClearIdNameList and the name
// look-up on the member's name tag. Made by the model's cache or by callers for one parent; the
// model's own object is the one whose list is cached for the choice lists. Does not answer a
// class id of its own.
class tObjectTableDescr : public tDalvoTableDescr {
 public:
  // Every row of the table in the tag's order (no parent key). Names are sought on nameTag
  // ("" when the table has none) and compared with nameField.
  tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* tagName, const char* nameTag,
                    const char* nameField = "NAME");
  // The rows of one parent: key field holds the parent id right-aligned in its width; parent id 0
  // falls back to every row in the order of idTag.
  tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* parentTag, const char* keyField,
                    int32_t parentId, const char* idTag, const char* nameTag, const char* nameField = "NAME");
  // The rows of one code (TYPE, CATEGORY ...): key field holds the text as given; an empty code
  // falls back to every row in the order of idTag.
  tObjectTableDescr(tDataModel* model, int32_t tableIndex, const char* parentTag, const char* keyField,
                    const tStr& code, const char* idTag, const char* nameTag, const char* nameField = "NAME");
  ~tObjectTableDescr() override;
  tObjectTableDescr(const tObjectTableDescr&) = delete;
  tObjectTableDescr& operator=(const tObjectTableDescr&) = delete;

  // Exact, case-insensitive, blanks around the name do not count; in a keyed set the parent key
  // goes before the name in the seek. Record number or -1.
  int32_t FindName(const tStr& name) override;
  // A name not yet used, cut to the DBMS's longest table name.
  tTmpStr UniqueDbmsName(const tStr& name, const tStr& dbms);
  const tString& GetIdNameList();
  void ClearIdNameList() { idNameList_ = tString(); }

  tDataModel* GetModel() const { return model_; }

 protected:
  // The base append (with the parent key), then defaults, NUMBER and IDENTIFIER as told.
  int32_t AppendObject(const tObjectAppend& how);
  const char* NameTag() const { return nameTag_; }
  const char* NameField() const { return nameField_; }

 private:
  tDataModel* model_;    // counted reference
  const char* nameTag_;  // "" when the table has no name tag
  const char* nameField_;
  tString idNameList_;  // empty until first asked for
};

// The record class of the family: one row of a model table, read at its record number on every
// access, with the field readers above and GetItem giving the meta-dictionary record of a field.
// Holds its model by counted reference. Does not answer a class id of its own.
class tObjectRecordDescr : public tRecordDescr {
 public:
  tObjectRecordDescr(tDataModel* model, int32_t tableIndex, int32_t record);
  ~tObjectRecordDescr() override;
  tObjectRecordDescr(const tObjectRecordDescr&) = delete;
  tObjectRecordDescr& operator=(const tObjectRecordDescr&) = delete;

  // A new tMetaRecordDescr of the field (empty display prefix); null for a negative number.
  tDescriptor* GetItem(int32_t field) override;

  int32_t GetIdentifier() { return Long("IDENTIFIER"); }
  tTmpStr GetName() { return Text("NAME"); }

  tDataModel* GetModel() const { return model_; }
  const char* TableName() const { return tableName_; }

 protected:
  tTmpStr Text(const char* field) { return object_text(this, field); }
  tTmpStr UpperText(const char* field) { return object_upper_text(this, field); }
  tTmpStr PhysicalName(const char* nameField = "NAME") { return object_physical_name(this, nameField); }
  tTmpStr Owner() { return object_owner(this, model_); }
  bool Flag(const char* field) { return object_flag(this, field); }
  char Letter(const char* field) { return object_letter(this, field); }
  int32_t Long(const char* field) { return object_long(this, field); }
  // True when `field` is the field named `name`.
  bool IsField(int32_t field, const char* name) { return field > 0 && field == FindText(name); }

 private:
  tDataModel* model_;      // counted reference
  const char* tableName_;  // "DDSEQ" ...
};
