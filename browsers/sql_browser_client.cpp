// tSqlBrowserClient: the columns, rows, relations, sorting and re-running of the table-data grid.
// The editing half (edit buffer, cell editors, row writes, the look-up) is in
// sql_browser_editing.cpp.
//
// Statement texts are built here only from quoted names and fixed words: a relation's statement
// is "SELECT * FROM <table> WHERE <column> = ? AND ...", the column being the child's result
// column as the driver names it; a sort is an ORDER BY text kept apart from the statement (the
// descriptor appends it), naming result columns by ordinal.

#include "browsers/sql_browser_client.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/collect.h"
#include "graphics/resource_manager.h"
#include "gui/app_view.h"
#include "gui/browser/browser.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/wait_cursor.h"
#include "model/data_model.h"
#include "odbc/odbc_obj.h"

namespace {

constexpr uint32_t kQuitEditFirst = 30381;  // "You must quit edit first"
constexpr int32_t kJoinFontStyle = 37;

// Goes through a temporary copy because Trim is called on a tString of its own, so the caller's
// text stays as it was.
tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

std::string upper(const std::string& text) {
  return ascii_upper(text);
}

// Without a main view the message is dropped silently, so callers must not rely on the user having
// seen it.
void show_info(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowInfo(text);
}

void show_warning(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

// A model record's column text, trimmed; "" when the record has no such column.
std::string record_text(tDescriptor* record, const char* column) {
  if (record == nullptr) return {};
  const int32_t number = record->FindText(column);
  tString text;
  // Column numbers start at 1, so a result below that means the column was not found. A failed
  // read gives the same "" as an absent column.
  if (number < 1 || !record->GetField(text, number)) return {};
  return trimmed(text).Str();
}

// The "|"-ended fields of a list text.
std::vector<std::string> split_bars(const std::string& text) {
  // Text after the last bar is not returned: "A|B|" and "A|B|C" both give A and B. Lists meant for
  // this function must therefore end with a bar, as the ones built in FollowRelation do.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

// An index's members: its members' names, else the parts of its key expression.
std::vector<std::string> index_members(tIndexDescr* index) {
  std::string list = trimmed(index->GetMemberNames()).Str();
  if (list.empty()) list = trimmed(index->GetIndexKey()).Str();
  std::vector<std::string> members;
  size_t start = 0;
  // After a trailing separator start equals the length. The search then finds nothing and substr
  // gives an empty part, which is dropped. "LAST+FIRST, CITY" yields LAST, FIRST and CITY, and
  // "A,,B" yields A and B.
  while (start <= list.size()) {
    const size_t end = list.find_first_of("+,", start);
    const std::string part = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string member = trimmed(tString(part.c_str())).Str();
    if (!member.empty()) members.push_back(member);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return members;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
  return text;
}

}  // namespace

// ---- construction

tSqlBrowserClient::tSqlBrowserClient(tSqlTableDescr* table, tDataModelAgent* agent, const tStr& entityText,
                                     tSqlBrowserClient* linked, const tNumList* relationIds)
    : tDalvoBrowserClient(nullptr), table_(table), agent_(agent), linked_(linked) {
  // The client holds its own references to the table and the agent until the destructor releases
  // them. They must be in place before the lines below, since EntityName and BuildRelations read
  // both.
  if (table_) table_->AddRef();
  if (agent_) agent_->AddRef();
  hasDetail_ = linked != nullptr;
  // Relations can be followed from a client that was given an entity but no linked client.
  // hasDetail_ is the reverse case: it needs the linked client whose rows follow this one's.
  canFollowRelations_ = !trimmed(entityText).IsEmpty() && linked == nullptr;
  tableCaption_ = EntityName();
  if (!trimmed(entityText).IsEmpty()) BuildRelations(trimmed(entityText), relationIds);
  if (Model() != nullptr) SetModel(Model());
}

// Releases what the client still holds, including the tables pushed by FollowRelation that no
// GoBack has popped. Each stack entry stands for exactly one reference.
tSqlBrowserClient::~tSqlBrowserClient() {
  DestroyLookUpButton();
  if (joinFont_) joinFont_->Release();
  for (tSqlTableDescr* held : tableStack_) held->Release();
  tableStack_.clear();
  relations_.RemoveAll();
  if (table_) table_->Release();
  if (agent_) agent_->Release();
}

void tSqlBrowserClient::Cleanup() {
  DestroyLookUpButton();
  tDalvoBrowserClient::Cleanup();
}

// A master of another client type leaves both members null, so the grid is never kept without a
// client that IsEditingAnywhere can ask.
void tSqlBrowserClient::SetMaster(tBrowser* masterGrid, tDalvoBrowserClient* masterSource) {
  masterClient_ = dynamic_cast<tSqlBrowserClient*>(masterSource);
  masterGrid_ = masterClient_ != nullptr ? masterGrid : nullptr;
}

// Exchanges the reference only. The field and relation lists still describe the former table,
// which is why FollowRelation and GoBack call BuildRelations on the linked client afterwards.
void tSqlBrowserClient::SetSqlTable(tSqlTableDescr* table) {
  if (table == table_) return;
  // The new table is counted before the old one is released, so that releasing the old one cannot
  // take the new one with it.
  if (table) table->AddRef();
  if (table_) table_->Release();
  table_ = table;
}

// The clone shares the table and the agent but gets no entity text and no linked client. It
// therefore starts without relations or a detail half and cannot follow relations.
tDalvoBrowserClient* tSqlBrowserClient::Clone() {
  return new tSqlBrowserClient(table_, agent_, "", nullptr, nullptr);
}

tDataModel* tSqlBrowserClient::Model() {
  return agent_ != nullptr ? agent_->GetDataModel() : nullptr;
}

tString tSqlBrowserClient::Connection() {
  tDataModel* model = Model();
  return model != nullptr ? trimmed(model->GetSetting("CONNECT")) : tString();
}

// Falls back to the plain table name when no entity matches. The result can serve as a caption,
// but FindEntity on it may still give null, and callers test for that.
tString tSqlBrowserClient::EntityName() {
  if (table_ == nullptr) return tString();
  // The entity whose NAME is the table's, else the one whose source table it is.
  const tString table = trimmed(table_->GetTableName());
  tDataModel* model = Model();
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities == nullptr || table.IsEmpty()) return table;
  if (entities->FindName(table) > 0) return table;
  const std::string wanted = upper(table.Str());
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    // The comparison ignores case, because the driver and the model may spell the same table
    // differently. The scan runs only when the cheaper look-up by name has failed.
    tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(entities->GetItem(record)));
    if (entity && upper(trimmed(entity->GetSourceTableName()).Str()) == wanted)
      return trimmed(entity->GetName());
  }
  return table;
}

// Callers put the result in a tRef, which keeps the item alive while they use it. Null covers a
// blank name, a missing model and an unknown entity alike.
tEntityDescr* tSqlBrowserClient::FindEntity(const tStr& name) {
  tDataModel* model = Model();
  if (model == nullptr || trimmed(name).IsEmpty()) return nullptr;
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  if (entities == nullptr) return nullptr;
  const int32_t record = entities->FindName(trimmed(name));
  if (record < 1) return nullptr;
  return dynamic_cast<tEntityDescr*>(entities->GetItem(record));
}

// ---- rows

int32_t tSqlBrowserClient::GetRecordCount() {
  return table_ ? table_->Count() : 0;
}

int32_t tSqlBrowserClient::GetFirstRecord() {
  return table_ ? table_->First() : -1;
}

int32_t tSqlBrowserClient::GetLastRecord() {
  return table_ ? table_->Last() : -1;
}

int32_t tSqlBrowserClient::GetNextRecord(int32_t record, int32_t steps) {
  // The -1 that these methods return for "no row" can be passed back in and gives -1 again.
  if (record <= 0 || !table_) return -1;
  return table_->Skip(record, steps);
}

int32_t tSqlBrowserClient::GetPreviousRecord(int32_t record, int32_t steps) {
  if (record <= 0 || !table_) return -1;
  return table_->SkipBack(record, steps);
}

// Rows are numbered from 1 to the table's count, so 0 and -1 are invalid.
bool tSqlBrowserClient::IsValidRecord(int32_t record) {
  return table_ != nullptr && record >= 1 && record <= table_->Count();
}

int32_t tSqlBrowserClient::GetScrollPosition(int32_t record) {
  return ScrollPositionIn(table_, record);
}

int32_t tSqlBrowserClient::GetRecordAtScroll(int32_t position) {
  return RecordAtScrollIn(table_, position);
}

tString tSqlBrowserClient::RowValue(tDescriptor* row, const tStr& upperName) {
  if (row == nullptr) return tString();
  // The exact look-up is tried first, and the loop then compares without regard to case. Only the
  // row's names are upper-cased there, so the caller must pass upperName already in capitals. A
  // missing column gives "", which QueryRelation treats as an empty key.
  int32_t column = row->FindText(upperName);
  if (column < 1) {
    for (int32_t index = 1; index <= row->Count(); ++index)
      if (upper(row->ItemText(index).Str()) == upperName.Str()) {
        column = index;
        break;
      }
  }
  tString value;
  if (column < 1 || !row->GetField(value, column)) return tString();
  return value;
}

// ---- columns

void tSqlBrowserClient::BuildFields() {
  // Rebuilds everything that depends on the columns of table_, so table_ must already be the new
  // table. The edit buffer goes too, as its contents belong to the former columns.
  RemoveAllFields();
  if (table_ != nullptr) {
    const int32_t columns = table_->GetColumnCount();
    for (int32_t column = 1; column <= columns; ++column)
      if (tXbaseBrowserField* field = MakeField(column, nullptr)) AddField(field);
  }
  ClearEditBuffer(true);
  CollectForeignKeyColumns();
  // No row has number 0, so the next PositionChanged on a real row differs from this value and
  // refreshes the detail, even if the row number is the same as before.
  lastMasterRow_ = 0;
  // A sort field is a position in the field list just replaced, so it cannot be carried over.
  sortField_ = -1;
  sortDescending_ = false;
}

// Builds a field in two passes: type and width from the driver's description, then title, value
// list, length and description from the model's field of the same name. If the driver cannot
// describe the column, the defaults set here stay: text, 20 wide.
tXbaseBrowserField* tSqlBrowserClient::MakeField(int32_t fieldNumber, tDescriptor*) {
  auto* field = new tXbaseBrowserField();  // count 0: the field list takes the first reference
  field->fieldNumber = static_cast<uint16_t>(fieldNumber);
  field->typeAhead = false;
  field->readOnly = false;
  field->type = 'C';
  field->width = 20;
  const std::string title = table_->GetColumnName(fieldNumber).Str();
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  if (table_->DescribeColumn(fieldNumber, sqlType, size, digits)) {
    const bool numeric = sqlType == -7 || sqlType == -6 || sqlType == -5 || (sqlType >= 2 && sqlType <= 8);
    if (numeric) {
      field->type = 'N';
      // A reported size of 0 means the width is unknown and becomes 20, and anything above 40 is
      // cut to 40. A size of 53 thus gives 40, while 10 stays 10.
      field->width = static_cast<int32_t>(std::min<SQLULEN>(size == 0 ? 20 : size, 40));
      field->decimals = std::max<int32_t>(digits, 0);
    } else if (size > 200 || size == 0) {
      // Size 0 lands here as well: a text column without a known length is treated like a long one
      // instead of getting a width of 0.
      field->width = 30;
      field->type = 'M';
    } else {
      // Timestamps (93, or 11 as the ODBC 2 interface names them) show all of their digits.
      if ((sqlType == 93 || sqlType == 11) && size < 23) size = 23;
      // The size is at most 200 here, so the cast cannot overflow. A timestamp reported with 19
      // digits has been raised to 23 just before.
      field->width = static_cast<int32_t>(size);
    }
  }
  // A column the driver cannot write (an expression, say) is not offered for editing.
  field->readOnly = table_->IsColumnReadOnly(fieldNumber);
  // The name is stored in capitals for the look-ups by name, while the title keeps the driver's
  // spelling until the model supplies a better one.
  field->name = tString(upper(title).c_str());
  field->title = tString(title.c_str());
  field->description = field->title;
  tRef<tEntityDescr> entity(FindEntity(EntityName()));
  if (!entity) {
    field->title = tString(title.c_str()).Capitalized();
  } else {
    tRef<tEntityFieldsDescr> fields(Model()->NewEntityFieldsDescr(entity->GetId()));
    const int32_t record = fields ? fields->FindName(field->name) : -1;
    tRef<tDescriptor> modelField(record > 0 ? fields->GetItem(record) : nullptr);
    if (modelField) {
      const std::string values = record_text(modelField.Get(), "ENUMTYPE");
      // The value list is closed with a bar when it lacks one, so "Y|N" becomes "Y|N|" and its
      // last value is ended like the others.
      if (!values.empty()) field->values = tString((values.back() == '|' ? values : values + "|").c_str());
      std::string shown = record_text(modelField.Get(), "TITLE");
      if (shown.empty()) shown = record_text(modelField.Get(), "NAME");
      field->title = tString(shown.c_str()).Capitalized();
      // An empty or non-numeric LEN reads as 0. Since the larger value wins, the model can widen a
      // column but not make it narrower than the driver says.
      const int32_t length = static_cast<int32_t>(std::atol(record_text(modelField.Get(), "LEN").c_str()));
      field->width = std::max(field->width, length);
      std::string description = record_text(modelField.Get(), "DESCRIPT");
      if (description.empty()) {
        description = record_text(modelField.Get(), "COMMENTS");
        // Only the first line of the comments is taken. Without a carriage return find gives npos,
        // and substr then keeps the whole text.
        description = description.substr(0, description.find('\r'));
        description = trimmed(description.c_str()).Str();
      }
      field->description = description.empty() ? field->title : tString(description.c_str());
    }
  }
  const int32_t titleLength = static_cast<int32_t>(trimmed(field->title).Length());
  // The field's width counts up to 60, plus 4, but the title must fit as well. Width 20 gives 24
  // and width 200 gives 64, while width 5 under a title of 12 letters gives 12 rather than 9.
  field->displayWidth = std::max(titleLength, std::min(field->width, 60) + 4);
  return field;
}

// Returns a position in the field list counted from 1, or 0 when no field has the name. As in
// RowValue, the caller passes the name in capitals.
int32_t tSqlBrowserClient::FieldOfName(const tStr& upperName) {
  for (int32_t field = 1; field <= GetFieldCount(); ++field)
    if (tXbaseBrowserField* description = GetFieldDescription(field);
        description != nullptr && upper(description->name.Str()) == upperName.Str())
      return field;
  return 0;
}

// ---- marks, fonts and colours

bool tSqlBrowserClient::IsFieldMarked(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || table_ == nullptr) return false;
  // Key columns are matched by result-column number, not by name, so a field counts as marked when
  // it shows the very column the table uses to identify its rows.
  for (int32_t key = 1; key <= table_->KeyColumnCount(); ++key)
    if (const tSqlBindColumn* column = table_->KeyColumn(key);
        column != nullptr && column->Number == description->fieldNumber)
      return true;
  return false;
}

int32_t tSqlBrowserClient::ForeignKeyEntry(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return 0;
  return foreignKeyColumns_.Find(tString(upper(description->name.Str()).c_str()), 1);
}

bool tSqlBrowserClient::IsJoinColumn(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  // Two sources decide. After a relation has been followed, the join columns are those stored in
  // the newest scope step. Otherwise they are the foreign-key columns of the relation whose rows
  // QueryRelation last asked for.
  const std::string name = upper(description->name.Str());
  if (!scopeStack_.empty()) {
    for (const std::string& column : split_bars(scopeStack_.back().columns.Str()))
      if (column == name) return true;
    return false;
  }
  // The name list counts from 1 and the id list from 0, so entry 3 belongs to the id at index 2. A
  // currentRelationId_ of 0 means no relation has been queried yet, and no column is highlighted.
  const int32_t entry = ForeignKeyEntry(field);
  return entry > 0 && currentRelationId_ != 0 &&
         foreignKeyRelationIds_.Get(entry - 1) == static_cast<tNumList::tValue>(currentRelationId_);
}

bool tSqlBrowserClient::HasFieldFont(int32_t field) {
  return IsJoinColumn(field);
}

tFont* tSqlBrowserClient::GetCellFont(int32_t, int32_t field) {
  if (!IsJoinColumn(field)) return nullptr;
  // The font is made on first use and kept for later cells. It is a copy of the style's log font,
  // so the client owns it and releases it in its destructor. If the main view, the style or its
  // log font is missing, a fixed font takes its place.
  if (joinFont_ == nullptr) {
    tResourceManager* styles = main_view() != nullptr ? main_view()->GetStyles() : nullptr;
    auto* shared = styles != nullptr ? dynamic_cast<tFont*>(styles->GetResource(kJoinFontStyle)) : nullptr;
    if (shared != nullptr && shared->GetLogFont() != nullptr)
      joinFont_ = new tFont(*shared->GetLogFont());
    else
      joinFont_ = new tFont(0, "Arial", 0, font_height_from_points(8), false, true, false, false);
    joinFont_->AddRef();
  }
  return joinFont_;
}

COLORREF tSqlBrowserClient::GetTitleColor(int32_t field) {
  // Columns outside the row key report -1 instead of a colour.
  if (!IsFieldMarked(field)) return static_cast<COLORREF>(-1);
  return tGUI::Get().IsLowColor() ? kKeyTitleColorLow : kKeyTitleColor;
}

// ---- foreign keys and relations

void tSqlBrowserClient::CollectForeignKeyColumns() {
  // Both lists are emptied before the early returns, so a table without an entity in the model
  // ends up with no foreign-key columns instead of those of the former table.
  foreignKeyColumns_.RemoveAll();
  foreignKeyRelationIds_.Clear();
  tRef<tEntityDescr> entity(FindEntity(EntityName()));
  tDataModel* model = Model();
  if (!entity || model == nullptr) return;
  tRef<tRelationsDescr> relations(model->NewChildRelationsDescr(entity->GetId()));
  if (!relations) return;
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(dynamic_cast<tRelationDescr*>(relations->GetItem(record)));
    if (!relation) continue;
    for (const tForeignKeyLink& link : RelationLinks(relation->GetId())) {
      // The two lists are parallel: name n goes with the id at n - 1. Each Add must stay paired
      // with its Push, or IsJoinColumn would match columns to the wrong relation.
      foreignKeyColumns_.Add(tString(link.childName.c_str()));
      foreignKeyRelationIds_.Push(relation->GetId());
    }
  }
}

// Turns a relationship's key links from field identifiers into upper-cased column names, in the
// order the model lists them. BuildRelations numbers its parameters in that same order.
std::vector<tSqlBrowserClient::tForeignKeyLink> tSqlBrowserClient::RelationLinks(int32_t relationshipId) {
  std::vector<tForeignKeyLink> links;
  tDataModel* model = Model();
  if (model == nullptr) return links;
  tRef<tUniFieldsDescr> fields(model->NewRelationUniFieldsDescr(relationshipId));
  if (!fields) return links;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(dynamic_cast<tUniFieldDescr*>(fields->GetItem(record)));
    if (!link) continue;
    tRef<tDescriptor> child(model->GetFieldById(link->GetFieldId()));
    tRef<tDescriptor> parent(model->GetFieldById(link->GetParentFieldId()));
    // A link needs both ends. If either field cannot be found in the model, the pair is left out.
    if (!child || !parent) continue;
    tForeignKeyLink entry;
    entry.childName = upper(record_text(child.Get(), "NAME"));
    entry.parentName = upper(record_text(parent.Get(), "NAME"));
    entry.parentCounter = record_text(parent.Get(), "COUNTER") == "T";
    links.push_back(std::move(entry));
  }
  return links;
}

tString tSqlBrowserClient::QuoteTable(const tStr& name) {
  // Each part of an "owner.table" name on its own, so that a dot stays a qualifier.
  const std::string text = trimmed(name).Str();
  std::string quoted;
  size_t start = 0;
  // With double quotes as the quoting character, sales.orders becomes "sales"."orders". Quoting
  // the whole text at once would make the dot part of a single name. A name without a dot passes
  // through once.
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    quoted += table_->QuoteName(tString(part.c_str())).Str();
    if (dot == std::string::npos) break;
    quoted += '.';
    start = dot + 1;
  }
  return tString(quoted.c_str());
}

void tSqlBrowserClient::BuildRelations(const tStr& entityName, const tNumList* relationIds) {
  // The lists are emptied before anything can return early. A missing entity, model or connection
  // therefore shows as a relation count of 0, which FollowRelation uses to switch the detail off.
  relations_.RemoveAll();
  relationList_.RemoveAll();
  currentRelation_ = 0;
  tDataModel* model = Model();
  tRef<tEntityDescr> entity(FindEntity(entityName));
  if (!entity || model == nullptr || table_ == nullptr) return;
  tOdbcObj* odbc = odbc_object();
  SQLHDBC connection = odbc->GetConnection(Connection());
  if (connection == nullptr) return;
  const std::string parentName = trimmed(entity->GetName()).Str();
  tRef<tRelationsDescr> relations(model->NewParentRelationsDescr(entity->GetId()));
  if (!relations) return;
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(dynamic_cast<tRelationDescr*>(relations->GetItem(record)));
    if (!relation) continue;
    // A null list admits every relation of the entity, whereas an empty list admits none.
    if (relationIds != nullptr && !relationIds->Contains(relation->GetId())) continue;
    tRef<tDescriptor> childRecord(model->GetEntityById(relation->GetChildId()));
    auto* child = dynamic_cast<tEntityDescr*>(childRecord.Get());
    if (child == nullptr) continue;
    tRef<tSqlRelData> data(new tSqlRelData);
    data->relationshipId = relation->GetId();
    data->table = trimmed(child->GetSourceTableName());
    data->entity = trimmed(child->GetName());
    // The head ends in WHERE, so it is not a statement by itself. Its users append either "1=0"
    // for no rows or the relation's conditions.
    data->statementHead = tString("SELECT * FROM ").Concat(QuoteTable(data->table)).Concat(" WHERE ");
    // The probe: the child table's columns, without rows. A table the database lacks gives no tab.
    SQLHSTMT probe = nullptr;
    if (!odbc_succeeded(SQLAllocStmt(connection, &probe))) continue;
    const tString probeText = tString(data->statementHead).Concat("1=0");
    if (!odbc_succeeded(odbc->ExecDirect(probeText, probe))) {
      SQLFreeStmt(probe, SQL_DROP);
      // The failure is expected here and handled by leaving the relation out. Clearing the text
      // keeps Rerun from later showing it as the reason for something else.
      odbc->LastError = "";
      continue;
    }
    std::string conditions;
    std::string join;
    bool described = true;
    // Each pass adds one condition, one parameter and one child column, so the nth question mark
    // belongs to parameters[n - 1] and childColumns[n - 1]. Two links give a condition of the form
    // "A" = ? AND "B" = ?, with the driver's own quoting.
    for (const tForeignKeyLink& link : RelationLinks(relation->GetId())) {
      const int32_t column = odbc->FindColumn(probe, tString(link.childName.c_str()));
      tSqlBindColumn parameter;
      if (column < 1 ||
          !odbc->DescribeColumn(probe, column, parameter.SqlType, parameter.Precision, parameter.Scale)) {
        // One unknown column rules out the whole relation. Leaving just that condition away would
        // select child rows that belong to other masters.
        described = false;
        break;
      }
      // The condition uses the name as the driver spells it, because a quoted name can be
      // case-sensitive and the link's name has been upper-cased.
      const std::string childColumn = odbc->GetColumnName(probe, column).Str();
      if (!conditions.empty()) conditions += " AND ";
      conditions += std::string(table_->QuoteName(tString(childColumn.c_str())).Str()) + " = ?";
      if (!join.empty()) join += " And ";
      join += parentName + "." + link.parentName + " = " + data->entity.Str() + "." + link.childName;
      // The parameter mixes both sides: its name is the parent's column, from which QueryRelation
      // reads the value, while its type and size are those of the child column it is compared
      // with.
      parameter.Name = tString(link.parentName.c_str());
      parameter.Flag = link.parentCounter;
      data->parameters.push_back(parameter);
      data->childColumns.push_back(childColumn);
    }
    // The probe is dropped before the test below, so a relation that is left out does not keep its
    // statement handle.
    SQLFreeStmt(probe, SQL_DROP);
    if (!described || data->parameters.empty()) continue;
    data->conditions = tString(conditions.c_str());
    const tString title = trimmed(relation->GetTitle());
    data->caption = tString(" --> ").Concat(data->table).Concat(" <").Concat(title).Concat(">");
    // relations_ and relationList_ grow together, so a position in the displayed list is also the
    // position of the relation's data.
    relations_.Add(data.Get());
    relationList_.Add(
        tString(data->table).Concat(";;;").Concat(title).Concat(" (").Concat(join.c_str()).Concat(")"));
  }
  currentRelation_ = 0;
}

bool tSqlBrowserClient::SelectRelation(int32_t position, tDescriptor* masterRow) {
  // The sort column is an ordinal in the present child's result. It must be cleared before
  // QueryRelation runs, which would otherwise order the new child table by an unrelated column.
  sortField_ = -1;
  if (relations_.Count() == 0 || position < 1 || position > relations_.Count() ||
      position == currentRelation_)
    return false;
  currentRelation_ = position;
  QueryRelation(position, masterRow);
  return true;
}

void tSqlBrowserClient::QueryRelation(int32_t position, tDescriptor* masterRow) {
  tSqlRelData* relation = relations_.At(position);
  if (relation == nullptr || table_ == nullptr) return;
  // The identifier and captions are set before the query, so they name the chosen relation even
  // when the master has no key and no rows are shown.
  currentRelationId_ = relation->relationshipId;
  tableCaption_ = relation->entity;
  relationCaption_ = relation->caption;
  // Mended: an empty or NULL master key matched a sentinel text bound in its place, which fails
  // on numeric and date columns and could match a real row; such a master shows no child rows.
  bool emptyKey = masterRow == nullptr;
  std::vector<tString> values;
  for (const tSqlBindColumn& parameter : relation->parameters) {
    // Values are collected in parameter order, so values[i] later goes with parameters[i]. One
    // empty part of a composite key is enough to show no rows.
    values.push_back(masterRow != nullptr ? RowValue(masterRow, parameter.Name) : tString());
    if (trimmed(values.back()).IsEmpty()) emptyKey = true;
  }
  if (emptyKey) {
    // A condition that is never true still returns the child's columns, so the grid has a result
    // to describe while it shows no rows.
    table_->Requery(tString(relation->statementHead).Concat("1=0"), relation->table, relation->entity);
    orderBy_ = "";
    return;
  }
  // A new master row: ascending on the sort column, else the chosen sort order.
  tString order;
  if (sortField_ > 0) {
    // The order names the result column by number. For a field whose fieldNumber is 4 the text is
    // "4", which needs no quoting.
    order = tString(std::to_string(GetFieldDescription(sortField_)->fieldNumber).c_str());
  } else if (!sortOrderName_.IsEmpty()) {
    order = SortOrderText(sortOrderName_);
  }
  sortDescending_ = false;
  orderBy_ = order;
  if (!table_->PrepareQuery(tString(relation->statementHead).ConcatStr(relation->conditions), relation->table,
                            relation->entity, order))
    return;
  // Binding has to come between preparing and executing. Parameters are numbered from 1 and the
  // vectors from 0, hence index + 1.
  for (size_t index = 0; index < relation->parameters.size(); ++index) {
    const tSqlBindColumn& parameter = relation->parameters[index];
    table_->BindQueryParameter(static_cast<int32_t>(index + 1), values[index], parameter.SqlType,
                               parameter.Precision, parameter.Scale, parameter.Flag);
  }
  table_->ExecutePrepared();
}

bool tSqlBrowserClient::RefreshForMaster(tDescriptor* masterRow) {
  // The false tells PositionChanged that nothing was queried. It then leaves lastMasterRow_ alone
  // and tries again on the next move.
  if (relations_.Count() == 0 || currentRelation_ == 0) return false;
  QueryRelation(currentRelation_, masterRow);
  RepositionBrowsers(true);
  return true;
}

void tSqlBrowserClient::PositionChanged(int32_t record, int32_t field, tBrowser* browser) {
  // Refreshing the detail repositions browsers. A call that arrives while one is still running
  // returns at once, so the refresh cannot start itself again.
  if (inPositionChange_) return;
  inPositionChange_ = true;
  tDalvoBrowserClient::PositionChanged(record, field, browser);
  // Moving between cells of the same row does not query the detail again, since only a change of
  // record passes this test.
  if (hasDetail_ && linked_ != nullptr && record > 0 && record != lastMasterRow_) {
    tRef<tDescriptor> row(table_->GetItem(record));
    if (linked_->RefreshForMaster(row.Get())) lastMasterRow_ = record;
  }
  inPositionChange_ = false;
}

// ---- following a relation

void tSqlBrowserClient::FollowRelation(tTableDescr*, int32_t record) {
  // Steps down one level: the detail's rows become this client's rows, and the detail gets a new,
  // still empty table. The row left behind is recorded first, because its key values must be read
  // while table_ is still the master table.
  if (!hasDetail_ || linked_ == nullptr || linked_->GetSqlTable() == nullptr) return;
  const tSqlRelData* relation = linked_->GetRelation(linked_->GetCurrentRelation());
  if (relation == nullptr) return;
  tSqlScopeData step;
  tRef<tDescriptor> row(table_->GetItem(record));
  std::string columns;
  std::string values;
  for (size_t index = 0; index < relation->parameters.size(); ++index) {
    // Columns and values are stored as parallel lists ended by bars. A master with ID 17 joined to
    // the child column CUSTNO gives "CUSTNO|" and "17|". IsJoinColumn splits the column list
    // again, comparing names in capitals.
    columns += upper(relation->childColumns[index]) + "|";
    values += std::string(RowValue(row.Get(), relation->parameters[index].Name).Str()) + "|";
  }
  step.columns = tString(columns.c_str());
  step.values = tString(values.c_str());
  step.masterRow = record;
  step.relation = linked_->GetCurrentRelation();
  // The scope stack and the table stack are pushed together here and popped together in GoBack,
  // which tests only the table stack for being empty.
  scopeStack_.push_back(step);
  tableStack_.push_back(table_);  // the stack takes over this client's reference
  table_ = linked_->GetSqlTable();
  // This reference must be taken before the detail is given its new table below, because
  // SetSqlTable releases the detail's own reference to these rows.
  table_->AddRef();
  // The detail half goes on with rows of its own on the same connection.
  tRef<tSqlTableDescr> fresh(new tSqlTableDescr(
      Model(), odbc_object(), Connection(), "", "",
      Model() != nullptr ? trimmed(Model()->GetSetting("DBMS")) : tString(), "", false, false));
  linked_->SetSqlTable(fresh.Get());
  BuildFields();
  tableCaption_ = EntityName();
  // The relations are built after the table exchange, since the detail needs its new table to
  // quote names and the entity is now the one followed into.
  linked_->BuildRelations(tableCaption_, nullptr);
  // An entity without usable child relations ends the descent: PositionChanged and FollowRelation
  // do nothing further for the detail until GoBack restores the flag.
  if (linked_->GetRelationCount() == 0) hasDetail_ = false;
}

// Undoes one FollowRelation and returns the row that was left, so that the caller can go back to
// it, or -1 when nothing has been followed.
int32_t tSqlBrowserClient::GoBack() {
  if (tableStack_.empty()) return -1;
  // The rows followed into become the detail's again: they are the children of the row left.
  if (linked_ != nullptr) linked_->SetSqlTable(table_);
  if (table_) table_->Release();
  table_ = tableStack_.back();  // the stack's reference becomes this client's
  tableStack_.pop_back();
  BuildFields();
  tableCaption_ = EntityName();
  hasDetail_ = linked_ != nullptr;
  // The step is copied because pop_back below destroys the stack's entry, while the relation and
  // the row are still needed.
  const tSqlScopeData step = scopeStack_.back();
  if (linked_ != nullptr) {
    linked_->BuildRelations(tableCaption_, nullptr);
    // BuildRelations resets the current relation to 0, so the remembered position can be restored
    // only after it.
    linked_->SetCurrentRelation(step.relation);
  }
  scopeStack_.pop_back();
  return step.masterRow;
}

// ---- sorting and re-running

bool tSqlBrowserClient::IsEditingAnywhere() {
  // Asks this client, its detail and its master, because re-running one grid also replaces the
  // rows of the grid that depends on it.
  return IsEditingField(nullptr) || (linked_ != nullptr && linked_->IsEditingField(nullptr)) ||
         (masterClient_ != nullptr && masterClient_->IsEditingField(nullptr));
}

bool tSqlBrowserClient::Rerun(const tStr& orderBy) {
  tWaitCursor busy;
  // The statement is run again with the parameters it already has, so a detail grid stays on its
  // master's key. orderBy_ changes only after success, and a refused order therefore does not
  // affect a later Requery.
  if (!table_->RequeryWithParameters(table_->GetStatement(), orderBy)) {
    show_warning(odbc_object()->LastError);
    return false;
  }
  orderBy_ = tString(orderBy);
  return true;
}

void tSqlBrowserClient::SortOnField(int32_t field, tBrowser* browser) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || table_ == nullptr) return;
  if (IsEditingAnywhere()) {
    show_info(tResStr(tResID(kQuitEditFirst)));
    return;
  }
  // Choosing the sorted column again reverses it, and another column starts ascending. Repeated
  // choices of column 3 give "3", then "3 DESC", then "3".
  const bool descending = field == sortField_ && !sortDescending_;
  // Mended: the statement was cut before its first "ORDER BY" and the upper-cased column name
  // appended; the order is kept apart from the statement and names the result column by number.
  std::string order = std::to_string(description->fieldNumber);
  if (descending) order += " DESC";
  // Row numbers do not survive a new order, so the current row is remembered by its key values
  // before the re-run and searched for afterwards.
  RememberRowKey(browser);
  if (!Rerun(tString(order.c_str()))) return;
  const int32_t previous = sortField_;
  // The sort state is stored only once the re-run has succeeded, so the title marks agree with the
  // rows shown. The former field is kept to redraw its title too.
  sortField_ = field;
  sortDescending_ = descending;
  const int32_t found = FindRememberedRow();
  RepositionBrowsers(true);
  if (browser != nullptr && found > 0) browser->GoToRecord(found);
  // The detail is queried directly here. After sorting, the same record number can hold a
  // different row, which the comparison with lastMasterRow_ would not notice.
  if (hasDetail_ && linked_ != nullptr && browser != nullptr) {
    tRef<tDescriptor> row(table_->GetItem(browser->GetCurrentRecord()));
    linked_->RefreshForMaster(row.Get());
  }
  if (browser != nullptr) {
    browser->RedrawSortTitles(previous);
    browser->RedrawSortTitles(field);
  }
}

tString tSqlBrowserClient::SortOrderText(const tStr& name) {
  // The index members as result-column numbers; a member that names no result column (an
  // expression of an xBase index) is left out.
  tRef<tEntityDescr> entity(FindEntity(EntityName()));
  tDataModel* model = Model();
  if (!entity || model == nullptr) return tString();
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity->GetId()));
  if (!indexes) return tString();
  std::vector<std::string> members;
  for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
    tRef<tIndexDescr> index(dynamic_cast<tIndexDescr*>(indexes->GetItem(record)));
    // Index names are compared with regard to case, and the first match is used. If none matches,
    // members stays empty and so does the order text.
    if (!index || std::string(trimmed(index->GetName()).Str()) != trimmed(name).Str()) continue;
    members = index_members(index.Get());
    break;
  }
  std::string order;
  for (const std::string& member : members) {
    const int32_t column = table_->FindColumn(tString(member.c_str()));
    // An index on LASTNAME and FIRSTNAME, shown as columns 3 and 2, gives "3,2". The index's own
    // sequence is kept, since it decides which column sorts first.
    if (column > 0) order += (order.empty() ? "" : ",") + std::to_string(column);
  }
  return tString(order.c_str());
}

bool tSqlBrowserClient::HasSortOrders() {
  if (!hasSortOrders_) return false;
  tStringList names;
  tStringList keys;
  ListSortOrders(&names, &keys);
  return names.Count() > 0;
}

// Names and keys are filled in parallel, and either list may be null. Both are emptied first, so a
// client without sort orders returns empty lists and not the caller's old contents.
void tSqlBrowserClient::ListSortOrders(tStringList* names, tStringList* keys) {
  if (names) names->RemoveAll();
  if (keys) keys->RemoveAll();
  if (!hasSortOrders_) return;
  tRef<tEntityDescr> entity(FindEntity(EntityName()));
  tDataModel* model = Model();
  if (!entity || model == nullptr) return;
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity->GetId()));
  if (!indexes) return;
  for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
    tRef<tIndexDescr> index(dynamic_cast<tIndexDescr*>(indexes->GetItem(record)));
    if (!index) continue;
    const std::vector<std::string> members = index_members(index.Get());
    if (members.size() < 2) continue;  // an index of one column is no sort order
    if (names) names->Add(trimmed(index->GetName()));
    if (keys) keys->Add(tString(joined(members).c_str()));
  }
}

bool tSqlBrowserClient::SelectSortOrder(const tStr& name, tBrowser* browser) {
  if (!hasSortOrders_ || trimmed(name).IsEmpty()) return false;
  if (IsEditingAnywhere()) {
    show_info(tResStr(tResID(kQuitEditFirst)));
    return false;
  }
  const tString order = SortOrderText(name);
  // Empty means that no index has this name or that none of its members is a result column. The
  // present order then stays.
  if (order.IsEmpty()) return false;
  RememberRowKey(browser);
  if (!Rerun(order)) return false;
  const int32_t found = FindRememberedRow();
  RepositionBrowsers(true);
  if (browser != nullptr && found > 0) browser->GoToRecord(found);
  // Stored only after the re-run has succeeded. QueryRelation uses the name again to order the
  // rows of later masters.
  sortOrderName_ = trimmed(name);
  if (hasDetail_ && linked_ != nullptr && browser != nullptr) {
    tRef<tDescriptor> row(table_->GetItem(browser->GetCurrentRecord()));
    linked_->RefreshForMaster(row.Get());
  }
  const int32_t previous = sortField_;
  // QueryRelation prefers a sort field to a named order, so the field must be cleared for the
  // chosen order to take effect there.
  sortField_ = -1;
  sortDescending_ = false;
  if (browser != nullptr) browser->RedrawSortTitles(previous);
  return true;
}

tString tSqlBrowserClient::GetSortOrder() {
  return hasSortOrders_ ? sortOrderName_ : tString();
}

void tSqlBrowserClient::Requery(int32_t, tBrowser* browser) {
  if (IsEditingAnywhere()) {
    show_info(tResStr(tResID(kQuitEditFirst)));
    return;
  }
  // Reads the same statement again in its present order. The detail follows because its master row
  // may have changed or be gone.
  if (!Rerun(orderBy_)) return;
  RepositionBrowsers(true);
  if (hasDetail_ && linked_ != nullptr && browser != nullptr) {
    tRef<tDescriptor> row(table_->GetItem(browser->GetCurrentRecord()));
    linked_->RefreshForMaster(row.Get());
  }
}

// ---- keeping the position across a re-run

void tSqlBrowserClient::RememberRowKey(tBrowser* browser) {
  if (browser == nullptr || table_ == nullptr) return;
  const int32_t record = browser->GetCurrentRecord();
  if (!IsValidRecord(record)) return;
  tRef<tDescriptor> row(table_->GetItem(record));
  tRowKey key;
  for (int32_t index = 1; index <= table_->KeyColumnCount(); ++index) {
    const tSqlBindColumn* column = table_->KeyColumn(index);
    // A key column without a number is not part of the result and has no value to read, so it is
    // left out of the remembered key.
    if (column == nullptr || column->Number < 1) continue;
    tString value;
    row->GetField(value, column->Number);
    // The key stores column names instead of numbers, and FindRowByValues looks the numbers up
    // again in the result it searches.
    key.emplace_back(upper(table_->GetColumnName(column->Number).Str()), value.Str());
  }
  // The key is built aside and moved in complete, so an early return above leaves rowKey_
  // untouched.
  rowKey_ = std::move(key);
}

int32_t tSqlBrowserClient::FindRememberedRow() {
  // With no remembered row the result is -1, and callers then leave the browser where
  // repositioning put it.
  return rowKey_ ? FindRowByValues(&*rowKey_, kResortSeconds) : -1;
}

int32_t tSqlBrowserClient::FindRowByValues(const tRowKey* pairs, int32_t seconds) {
  if (pairs == nullptr || table_ == nullptr) return -1;
  std::vector<std::pair<int32_t, std::string>> columns;
  // Names are resolved once, before the scan. One unknown column ends the search, because the
  // remaining values might fit the wrong row. An empty list of pairs sets no condition, so the
  // first row matches.
  for (const auto& [name, value] : *pairs) {
    const int32_t column = table_->FindColumn(tString(name.c_str()));
    if (column < 1) return -1;
    columns.emplace_back(column, value);
  }
  const auto start = std::chrono::steady_clock::now();
  int32_t compared = 0;
  for (int32_t row = table_->First(); row > 0; row = table_->Skip(row, 1)) {
    bool matches = true;
    for (const auto& [column, value] : columns) {
      std::string text;
      bool isNull = false;
      // Values are compared as exact text, and the first difference ends the work on that row.
      if (!table_->GetValue(row, column, text, isNull) || text != value) {
        matches = false;
        break;
      }
    }
    if (matches) return row;
    // The scan goes through the rows one by one, so it is limited in time. The clock is read once
    // per kRowsPerClockLook rows to keep the loop cheap, so the limit can be overrun by up to that
    // many rows. Running out of time gives the same -1 as finding nothing.
    if (++compared % kRowsPerClockLook == 0 &&
        std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds))
      return -1;
  }
  return -1;
}
