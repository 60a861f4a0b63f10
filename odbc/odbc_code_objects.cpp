// tOdbcObj: the catalog readers that only GET templates answer: triggers, check constraints and
// code objects (their source text gathered over rows), storage definitions, table spaces,
// object types with their body, attributes and methods, and sequences.

#include <string>

#include "dictionary/core/globals_descr.h"
#include "foundation/string.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "odbc/odbc_catalog_batch.h"
#include "odbc/odbc_catalog_names.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "odbc/odbc_row.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kOracle = "ORACLE";

// Rows grouped into objects by a key: a row whose key differs from the previous row's finishes
// the open object and starts the next; leading rows with an empty key start none.
template <class Item>
class tGrouper {
 public:
  explicit tGrouper(tCollect* list) : list_(list) {}
  // True when the row starts an object (`open` is then new).
  bool Row(const std::string& key) {
    if (key == key_) return false;
    Finish();
    key_ = key;
    open_.Reset(new Item);
    return true;
  }
  Item* Open() { return open_.Get(); }
  std::string& Text() { return text_; }
  void Finish() {
    if (!open_) return;
    open_->Text = tOdbcObj::ToCrLf(text_.c_str());
    if (keep_ == nullptr || keep_(open_.Get())) list_->Add(open_.Get());
    open_.Reset(nullptr);
    text_.clear();
  }
  bool (*keep_)(Item*) = nullptr;

 private:
  tCollect* list_;
  tRef<Item> open_;
  std::string key_;
  std::string text_;
};

void append_part(tOdbcRow& row, int32_t column, std::string& text) {
  std::string part;
  bool isNull = false;
  if (row.Read(column, part, isNull)) text += part;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Triggers, check constraints and code objects

tOdbcTriggerList* tOdbcObj::GetTriggers(const tStr& tableName, const tStr& name, const tStr& dbms,
                                        const tStr& userKey) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  const tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString optionList;
  tOdbcRows rows;
  if (!RunTableTemplateReader(name, dbms, IDS_DDL_TRIGGER, userKey,
                              {parts.owner.c_str(), parts.table.c_str(), "%"}, optionList,
                              tShowRows::kTriggers, tableName, rows))
    return nullptr;
  auto* list = new tOdbcTriggerList;
  tGrouper<tOdbcTrigger> triggers(list);
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const std::string triggerName = row.Name(3);
    const bool first = triggers.Row(triggerName);
    tOdbcTrigger* trigger = triggers.Open();
    const std::string event = row.Text(4);
    if (trigger == nullptr) continue;
    if (first) trigger->Name = triggerName.c_str();
    trigger->Event = event.c_str();
    append_part(row, 7, triggers.Text());
    if (first) trigger->Options = ReadOptionColumns(optionList, rows.Statement(), 8);
  }
  triggers.Finish();
  return list;
}

tOdbcConstraintList* tOdbcObj::GetConstraints(const tStr& tableName, const tStr& name, const tStr& dbms,
                                              const tStr& userKey) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  const tOwnerAndTable parts = split_table_name(tableName, HasOwners(name));
  tString optionList;
  tOdbcRows rows;
  if (!RunTableTemplateReader(name, dbms, IDS_DDL_CONSTRAINT, userKey,
                              {parts.owner.c_str(), parts.table.c_str(), "%", "%"}, optionList,
                              tShowRows::kChecks, tableName, rows))
    return nullptr;
  tDataModel* model = odbc_active_model();
  auto* list = new tOdbcConstraintList;
  tGrouper<tOdbcConstraint> constraints(list);
  // A database of this system lists every NOT NULL column as a check of its own.
  if (model != nullptr && tString(model->GetGlobalsDescr()->GetDbms()) == tStr(kOracle)) {
    constraints.keep_ = [](tOdbcConstraint* constraint) {
      const std::string text = upper_text(constraint->Text.Str());
      const std::string column = upper_text(constraint->Column.Str());
      const tResStr notNull(IDS_NOT_NULL_CHECK);
      for (const std::string& form : {column, "\"" + column + "\""}) {
        tString filled;
        if (Format(notNull, {form.c_str()}, filled) && text == filled.Str()) return false;
      }
      return true;
    };
  }
  while (rows.Next()) {
    tOdbcRow& row = rows.Row();
    const std::string column = row.Name(3);
    const std::string constraintName = row.Name(4);
    const bool first = constraints.Row(constraintName);
    tOdbcConstraint* constraint = constraints.Open();
    if (constraint == nullptr) continue;
    if (first) constraint->Name = constraintName.c_str();
    constraint->Column = column.c_str();
    append_part(row, 7, constraints.Text());
    if (first) constraint->Options = ReadOptionColumns(optionList, rows.Statement(), 8);
  }
  constraints.Finish();
  return list;
}

void tOdbcObj::SetCodeObjectParams(const tStr& owner, const tStr& pattern) {
  set_select_params(odbc_active_model(), {any_when_empty(owner).c_str(), any_when_empty(pattern).c_str()});
}

tOdbcCodeObjectList* tOdbcObj::ReadCodeObjects(const tStr& name, const tStr& statement,
                                               const tStr& optionList, const tStr& owner,
                                               const tStr& pattern) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  if (tString(tString(statement).Trim()).IsEmpty()) return nullptr;
  SQLHSTMT handle =
      RunGetStatement(name, statement, {any_when_empty(owner).c_str(), any_when_empty(pattern).c_str()});
  if (handle == nullptr) return nullptr;
  auto* list = new tOdbcCodeObjectList;
  tGrouper<tOdbcCodeObject> objects(list);
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    const std::string objectOwner = row.Name(1);
    const std::string objectName = row.Name(2);
    // The owner and the name together are the key; the separator cannot occur in either.
    const bool first = objects.Row(objectName.empty() ? std::string() : objectOwner + '\x16' + objectName);
    tOdbcCodeObject* object = objects.Open();
    if (object == nullptr) continue;
    if (first) {
      object->Owner = objectOwner.c_str();
      object->Name = objectName.c_str();
    }
    append_part(row, 5, objects.Text());
    if (first) object->Options = ReadOptionColumns(optionList, handle, 6);
  }
  objects.Finish();
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

tOdbcCodeObjectList* tOdbcObj::GetProcedures(const tStr& name, const tStr& dbms, const tStr& owner,
                                             const tStr& userKey, const tStr& pattern) {
  if (is_mysql(CatalogDbms(name, dbms))) return ShowCodeObjects(name, owner, dbms);
  tOdbcCodeObjectList* procedures =
      ReadCodeObjectKind(name, dbms, IDS_DDL_PROCEDURE, owner, userKey, pattern);
  SetCodeObjectParams(owner, pattern);
  tString statement;
  tString optionList;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(IDS_DDL_FUNCTION), userKey, statement, optionList);
  if (statement.IsEmpty()) return procedures;
  tOdbcCodeObjectList* functionList = ReadCodeObjects(name, statement, optionList, owner, pattern);
  if (functionList == nullptr || procedures == nullptr)
    return procedures != nullptr ? procedures : functionList;
  tRef<tOdbcCodeObjectList> functions(functionList);
  for (int32_t position = 1; position <= functions->Count(); ++position)
    procedures->Add(functions->Item(position));
  return procedures;
}

tOdbcCodeObjectList* tOdbcObj::GetViews(const tStr& name, const tStr& dbms, const tStr& owner,
                                        const tStr& userKey, const tStr& pattern) {
  return ReadCodeObjectKind(name, dbms, IDS_DDL_VIEW, owner, userKey, pattern);
}

tOdbcCodeObjectList* tOdbcObj::GetDefaults(const tStr& name, const tStr& dbms, const tStr& owner,
                                           const tStr& userKey, const tStr& pattern) {
  return ReadCodeObjectKind(name, dbms, IDS_DDL_DEFAULT, owner, userKey, pattern);
}

tOdbcCodeObjectList* tOdbcObj::GetRules(const tStr& name, const tStr& dbms, const tStr& owner,
                                        const tStr& userKey, const tStr& pattern) {
  return ReadCodeObjectKind(name, dbms, IDS_DDL_RULE, owner, userKey, pattern);
}

tOdbcCodeObjectList* tOdbcObj::ReadCodeObjectKind(const tStr& name, const tStr& dbms, uint32_t kindId,
                                                  const tStr& owner, const tStr& userKey,
                                                  const tStr& pattern) {
  SetCodeObjectParams(owner, pattern);
  tString statement;
  tString optionList;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(kindId), userKey, statement, optionList);
  return ReadCodeObjects(name, statement, optionList, owner, pattern);
}

// ---------------------------------------------------------------------------------------------
// Storage, table spaces, object types and sequences

tOdbcItemList* tOdbcObj::ReadNamedItems(const tStr& name, const tStr& statement, const tStr& optionList,
                                        const tStr& owner) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  if (tString(tString(statement).Trim()).IsEmpty()) return nullptr;
  SQLHSTMT handle = RunGetStatement(name, statement, {any_when_empty(owner).c_str()});
  if (handle == nullptr) return nullptr;
  auto* list = new tOdbcItemList;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcItem> item(new tOdbcItem);
    item->Name = row.Name(1).c_str();
    item->Options = ReadOptionColumns(optionList, handle, 2);
    list->Add(item.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

tOdbcItemList* tOdbcObj::GetStorages(const tStr& name, const tStr& dbms, const tStr& userKey,
                                     const tStr& owner) {
  set_select_params(odbc_active_model(), {any_when_empty(owner).c_str()});
  tString statement;
  tString optionList;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(IDS_DDL_STORAGE), userKey, statement, optionList);
  return ReadNamedItems(name, statement, optionList, owner);
}

tOdbcItemList* tOdbcObj::GetTableSpaces(const tStr& name, const tStr& dbms, const tStr& userKey,
                                        const tStr& owner) {
  set_select_params(odbc_active_model(), {any_when_empty(owner).c_str()});
  tString statement;
  tString optionList;
  FetchTemplates(CatalogDbms(name, dbms), tResStr(IDS_DDL_TABLE_SPACE), userKey, statement, optionList);
  return ReadNamedItems(name, statement, optionList, owner);
}

tOdbcObjectTypeList* tOdbcObj::GetObjectTypes(const tStr& name, const tStr& dbms, const tStr& owner,
                                              const tStr& userKey) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tString optionList;
  SQLHSTMT handle = RunTemplateReader(name, dbms, IDS_DDL_DATATYPE, userKey,
                                      {any_when_empty(owner).c_str(), "%"}, optionList);
  if (handle == nullptr) return nullptr;
  auto* list = new tOdbcObjectTypeList;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcObjectType> type(new tOdbcObjectType);
    type->Owner = row.Name(1).c_str();
    type->Name = row.Name(2).c_str();
    const std::string kind = row.Text(3);
    if (!kind.empty()) type->Kind = kind[0];
    type->ElementType = row.Text(4).c_str();
    row.Size(5, type->Length, type->Precision);
    type->Decimals = row.NumberOr(7, 0);
    type->ArraySize = row.NumberOr(8, 0);
    // The option columns are read before the body query runs on its own statement.
    const tString options = ReadOptionColumns(optionList, handle, 11);
    GetObjectTypeBody(name, dbms, owner, type->Name, type->Body);
    type->Options = options;
    list->Add(type.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

void tOdbcObj::GetObjectTypeBody(const tStr& name, const tStr& dbms, const tStr& owner, const tStr& typeName,
                                 tString& text) {
  LastError = "";
  if (!IsConnected(name)) return;
  tString optionList;
  SQLHSTMT handle = RunTemplateReader(name, dbms, IDS_DDL_DATATYPE_BODY, "",
                                      {any_when_empty(owner).c_str(), tString(typeName)}, optionList);
  if (handle == nullptr) return;
  std::string body;
  tOdbcRow row(handle);
  // Mended: each row's part was cut at 8095 characters.
  while (odbc_succeeded(SQLFetch(handle))) append_part(row, 4, body);
  text += body.c_str();
  SQLFreeStmt(handle, SQL_DROP);
}

tOdbcObjectTypeElementList* tOdbcObj::GetObjectTypeAttributes(const tStr& name, const tStr& dbms,
                                                              const tStr& owner, const tStr& typeName) {
  auto* list = new tOdbcObjectTypeElementList;
  LastError = "";
  if (!IsConnected(name)) return list;
  tString optionList;
  SQLHSTMT handle = RunTemplateReader(name, dbms, IDS_DDL_DATATYPE_ATTR, "",
                                      {any_when_empty(owner).c_str(), tString(typeName)}, optionList);
  if (handle == nullptr) return list;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcObjectTypeElement> attribute(new tOdbcObjectTypeElement);
    attribute->Kind = 'A';
    attribute->Name = row.Name(3).c_str();
    attribute->TypeName = row.Raw(4).c_str();
    row.Size(5, attribute->Length, attribute->Precision);
    attribute->Decimals = row.NumberOr(7, 0);
    attribute->IsRef = row.NumberOr(8, 0) != 0;
    list->Add(attribute.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

tOdbcObjectTypeElementList* tOdbcObj::GetObjectTypeMethods(const tStr& name, const tStr& dbms,
                                                           const tStr& owner, const tStr& typeName) {
  auto* list = new tOdbcObjectTypeElementList;
  LastError = "";
  if (!IsConnected(name)) return list;
  tString optionList;
  SQLHSTMT handle = RunTemplateReader(name, dbms, IDS_DDL_DATATYPE_METHOD, "",
                                      {any_when_empty(owner).c_str(), tString(typeName)}, optionList);
  if (handle == nullptr) return list;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcObjectTypeElement> method(new tOdbcObjectTypeElement);
    method->Name = row.Name(3).c_str();
    const std::string kind = row.Text(4);
    if (!kind.empty()) method->Kind = kind[0];
    method->IsMember = row.NumberOr(5, 0) != 0;
    method->Spec = row.Raw(6).c_str();  // read whole
    list->Add(method.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}

tOdbcItemList* tOdbcObj::GetSequences(const tStr& name, const tStr& dbms, const tStr& owner,
                                      const tStr& userKey) {
  LastError = "";
  if (!IsConnected(name)) return nullptr;
  tString optionList;
  SQLHSTMT handle = RunTemplateReader(name, dbms, IDS_DDL_SEQUENCE, userKey,
                                      {any_when_empty(owner).c_str(), "%"}, optionList);
  if (handle == nullptr) return nullptr;
  auto* list = new tOdbcItemList;
  tOdbcRow row(handle);
  while (odbc_succeeded(SQLFetch(handle))) {
    tRef<tOdbcItem> sequence(new tOdbcItem);
    sequence->Owner = row.Name(1).c_str();
    sequence->Name = row.Name(2).c_str();
    sequence->Options = ReadOptionColumns(optionList, handle, 3);
    list->Add(sequence.Get());
  }
  SQLFreeStmt(handle, SQL_DROP);
  return list;
}
