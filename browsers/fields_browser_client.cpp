// The fields client: the editing rules of the field grid, the computed relationship, foreign-key
// and split columns, the unification of twin foreign-key fields and its undoing.

#include "browsers/fields_browser_client.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "dialogs/dot_primary_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/ref_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/meta_dict_tables.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

// The look-up list a combo column carries until its editor opens with the real one.
constexpr const char* kPlaceholderList = "0|XXXXXX|";
// Widths are set here for look-up columns because the cell stores only a number while the grid
// shows a name or a title.
constexpr int32_t kDomainColumnWidth = 20;
constexpr int32_t kCheckColumnWidth = 30;
// The pick lists of the unification and of the split.
constexpr int32_t kPickLines = 8;
constexpr int32_t kPickWidth = 40;

// Only the start of the trimmed text counts, so "T" and " True" both give true, and a text that
// starts otherwise gives false.
bool is_true_text(const tStr& text) {
  return first_letter(trimmed_text(text)) == 'T';
}

// Characters of a UTF-8 text (a byte that is no part of a valid character counts as one).
int32_t character_count(std::string_view text) {
  int32_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    char32_t ignored = 0;
    const std::size_t used = utf8_decode(text, at, ignored);
    // A result of 0 still moves one byte on; without that step the loop would never end on a
    // malformed name.
    at += used == 0 ? 1 : used;
  }
  return count;
}

// Whether the entries of a look-up list ("<code><sep><label><sep>" pairs, the separator being
// the list's last character) hold the code.
bool list_has_code(const tStrStr& list, int32_t code) {
  // Codes stand at the odd places of the list, counted from 1. In "4|A|9|B|" the second pair reads
  // place 3, which is the code 9; its label at place 4 is never compared.
  const int32_t pairs = list.Count() / 2;
  for (int32_t pair = 1; pair <= pairs; ++pair) {
    const tString entry(list.Field(2 * pair - 1));
    // The test for an empty entry keeps a blank code from passing for code 0.
    if (static_cast<int32_t>(entry.Trim().ToLong()) == code && !tString(entry.Trim()).IsEmpty()) return true;
  }
  return false;
}

// May be null while the program globals do not exist, so the caller tests the result before asking
// for an inherit mode.
tMetaDictTables* meta_dictionary() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? globals->GetMetaDictAgent() : nullptr;
}

// The OBJ_TYPE code of a data object type record: 2 array, 3 table, else 1 (an object type).
int32_t object_type_code(tDescriptor* type) {
  // A record of the typed class answers with its own code; another descriptor is judged by the
  // first letter of its OBJ_TYPE text.
  if (auto* record = dynamic_cast<tDataObjectTypeDescr*>(type)) return record->GetObjType();
  switch (field_letter(type, "OBJ_TYPE")) {
    case 'A':
      return kObjTypeArray;
    case 'T':
      return kObjTypeTable;
    default:
      return kObjTypeObject;
  }
}

// The title of a field by identifier ("" when there is none).
tString field_title(tDataModel* model, int32_t fieldId) {
  tRef<tFieldDescr> field(new_field_by_id(model, fieldId));
  return field ? tString(field->GetTitle()) : tString();
}

// The callers read the result as a position counted from 1 and take a value outside the list as no
// choice. The list grows with its entries up to the limit: 3 titles give 3 lines, 20 titles give
// 8.
int32_t ask_pick(const tStr& caption, const std::vector<tString>& titles) {
  tRef<tStringList> texts(new tStringList);
  for (const tString& title : titles) texts->Add(title);
  const int32_t lines = std::min<int32_t>(kPickLines, static_cast<int32_t>(titles.size()));
  return select_from_list(nullptr, lines, kPickWidth, caption, texts.Get(), 1, false, true);
}

// Without a main view there is nobody to ask and the answer is no, so the caller leaves its data
// unchanged.
bool ask_ok_cancel(const tStr& text) {
  tMainView* view = main_view();
  return view != nullptr && view->AskOkCancel(text, 1);
}

bool ask_yes_no(const tStr& text) {
  tMainView* view = main_view();
  return view != nullptr && view->AskYesNo(text, 1);
}

// The warning is dropped when there is no main view; the callers refuse the value by their own
// return, not through this call.
void show_warning(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

}  // namespace

tFieldsBrowserClient::tFieldsBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

// Repeats the step of Cleanup, so that the button also goes when the client is destroyed without a
// Cleanup call.
tFieldsBrowserClient::~tFieldsBrowserClient() {
  DestroyKeysButton();
}

void tFieldsBrowserClient::Cleanup() {
  DestroyKeysButton();
  tDataDictBrowserClient::Cleanup();
}

// Only the table and the agent pass to the new client. The numbers of the computed columns, the
// cached name limit and an open button stay with this one.
tDalvoBrowserClient* tFieldsBrowserClient::Clone() {
  return new tFieldsBrowserClient(GetDescriptor(), GetAgent());
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

tFieldDescr* tFieldsBrowserClient::FieldOf(int32_t record) {
  // Record numbers start at 1; zero or less stands for no row.
  if (record <= 0) return nullptr;
  // A row is either a field record itself or a composite whose component 0 is the field. The
  // pointer belongs to the client's cached record, so methods that store a value or show a
  // question fetch the row again afterwards instead of keeping the old pointer.
  tDescriptor* row = GetRecord(record);
  if (auto* field = dynamic_cast<tFieldDescr*>(row)) return field;
  if (auto* composite = dynamic_cast<tRefDescr*>(row))
    return dynamic_cast<tFieldDescr*>(composite->GetComponent(0));
  return nullptr;
}

// Trimmed and in capitals, so that the comparisons with names such as I_DOMAIN do not depend on
// padding or case.
tString tFieldsBrowserClient::ColumnName(int32_t field) {
  return tString(trimmed_text(GetFieldName(field)).Upper());
}

// Gives the column number within the field table, or 0 for a computed or joined column. The
// callers use 0 to pass a cell on to the base class without the field rules.
int32_t tFieldsBrowserClient::FieldColumn(int32_t field) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr || description->fieldNumber > tXbaseBrowserField::kComputedFields) return 0;
  const int32_t handle = description->fieldNumber;
  // The handle carries both a component and a field number. Only component 0 is the field record,
  // so a column of another component must not be used as a column number of the row.
  return tRefDescr::ComponentOf(handle) == 0 ? tRefDescr::FieldOf(handle) : 0;
}

tString tFieldsBrowserClient::EntityDbms(tFieldDescr* row) {
  tString dbms = row != nullptr ? tString(row->GetEntityDbms()) : tString();
  // The entity's own system wins; the model's setting stands in when the entity names none or
  // there is no row.
  if (dbms.IsEmpty() && GetModel() != nullptr) dbms = trimmed_text(GetModel()->GetSetting("DBMS"));
  return dbms;
}

bool tFieldsBrowserClient::IsUnified(int32_t fieldId) {
  if (GetModel() == nullptr || fieldId <= 0) return false;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(GetModel(), 0));
  const bool unified = links->IsUnifiedField(fieldId);
  // The error state is taken here, so that a failed look-up is not left for a later, unrelated
  // check to find.
  last_error().Take();
  return unified;
}

// Writes straight into the record, past SetCellValue and its rules, for values that must change
// along with an edited cell. A table without the column is left as it is. The whole row is redrawn
// because the grid only knows of the cell the user edited.
void tFieldsBrowserClient::PutSideValue(int32_t record, tFieldDescr* row, const char* column,
                                        const tStr& value) {
  if (row->Column(column) <= 0) return;
  row->PutField(value, row->Column(column));
  RedrawRecordInBrowsers(record);
}

// ---------------------------------------------------------------------------------------------
// Columns

tXbaseBrowserField* tFieldsBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* made = tDataDictBrowserClient::MakeField(fieldNumber, description);
  if (made == nullptr) return nullptr;
  const tString name = tString(trimmed_text(made->name).Upper());
  // The base type follows the domain; the column is not offered at all.
  if (name == tStr("I_TYPE")) {
    // Taking and giving back one reference lets a description that nobody else holds delete
    // itself, so the refused column does not leak.
    made->AddRef();
    made->Release();
    return nullptr;
  }
  if (name == tStr("I_DOMAIN") || name == tStr("I_SEQUENCE")) {
    // What a domain cell may offer depends on the row's key state and database system, so the list
    // cannot be fixed when the column is made; BeginCellEdit sets it for each editor.
    made->values = kPlaceholderList;
    made->displayWidth = kDomainColumnWidth;
  } else if (name == tStr("I_RULE") || name == tStr("I_DEFAULT")) {
    made->values = kPlaceholderList;
    made->displayWidth = kCheckColumnWidth;
  }
  return made;
}

void tFieldsBrowserClient::AddField(tXbaseBrowserField* field) {
  // The computed columns go in once, just ahead of the first joined column; a relationsColumn_
  // other than 0 marks them as made. Until then their numbers are 0, which is why other methods
  // test a column number against 0 before comparing it.
  if (relationsColumn_ == 0 && IsJoinedColumn(field)) AddComputedColumns();
  tDataDictBrowserClient::AddField(field);
}

void tFieldsBrowserClient::AddComputedColumns() {
  // The numbers returned here are how the value, edit and store methods recognise these columns,
  // so each must be kept.
  relationsColumn_ =
      AddComputedColumn({kRelationsColumn, 'C', "Relations", IDS_FIELDS_RELATIONS_TITLE, 0, 80, 80, true});
  fkColumn_ =
      AddComputedColumn({kFkColumn, 'L', "Fk", IDS_FIELDS_FK_TITLE, IDS_FIELDS_FK_DESCRIPTION, 8, 8, true});
  // The list pairs the codes N and Y with translated labels. SetCellValue looks at the code only,
  // so the labels can change with the language.
  tString values("N|");
  values += tResStr(tResID(IDS_NO));
  values += "|Y|";
  values += tResStr(tResID(IDS_YES));
  values += "|";
  splitColumn_ = AddComputedColumn(
      {kSplitColumn, 'C', "Split", IDS_FIELDS_SPLIT_TITLE, IDS_FIELDS_SPLIT_TITLE, 1, 1, false}, values);
}

// ---------------------------------------------------------------------------------------------
// Read-only cells

bool tFieldsBrowserClient::CanEditCell(int32_t record, int32_t field) {
  // The tests run from the general to the particular and the first refusal ends them. A column
  // that no rule names is editable once it has passed the general ones.
  if (!tDataDictBrowserClient::CanEditCell(record, field)) return false;
  const tString name = ColumnName(field);
  if (name.Find("->") >= 0) return false;
  tFieldDescr* row = FieldOf(record);
  tDataModel* model = GetModel();
  if (row == nullptr || model == nullptr) return false;
  const int32_t column = FieldColumn(field);
  // The item the row gives for this column can lock it through its READ_ONLY flag; it is asked for
  // only while the row is attached to an entity.
  if (column > 0 && row->IsEntityAttached()) {
    tRef<tDescriptor> meta(row->GetItem(column));
    if (meta && field_is_true(meta.Get(), "READ_ONLY")) return false;
  }
  // There is something to split only where the field has unified links. This test stands before
  // the rules by name because the column is computed and has no place in the field table.
  if (field == splitColumn_) return IsUnified(row->GetId());
  if (field == relationsColumn_ || field == fkColumn_) return false;
  if (name == tStr("TYPE")) return false;
  // In a field with an ancestor, columns that are always inherited are locked. LEN, DEC and
  // I_DOMAIN are exempt: the first two have their own tests below, and a domain that departs from
  // the ancestor's type is questioned in PutDomain.
  if (column > 0 && name != tStr("LEN") && name != tStr("DEC") && name != tStr("I_DOMAIN") &&
      row->GetAncestorId() != 0) {
    tMetaDictTables* meta = meta_dictionary();
    if (meta != nullptr && meta->GetInheritMode(column) == tMetaDictTables::kInheritAlways) return false;
  }
  if (name == tStr("LEN")) return row->IsLenEditable();
  if (name == tStr("DEC")) return row->IsDecEditable();
  const tString dbms = EntityDbms(row);
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  if (name == tStr("P_KEY")) {
    {
      tRef<tEntityDescr> entity(row->NewEntityDescr());
      if (entity && entity->IsNumberBased()) return false;
    }
    // A key has to be a physical column that is not redundant, whatever its type.
    if (row->IsRedundant() || !row->IsPhysical()) return false;
    // A key over a relationship makes it identifying: refused where that closes a cycle.
    if (!row->IsKey() && !row->CheckKeyRelations()) return false;
    // Of the data object types only an object type can stand in a key; arrays and tables are
    // refused. A type that cannot be found does not block the edit.
    if (row->IsObject()) {
      tRef<tDescriptor> type(model->GetDataObjectTypeById(row->GetDomainId()));
      return !type || object_type_code(type.Get()) == kObjTypeObject;
    }
    // Without a domain list the type cannot be tested, and the edit is allowed.
    tDomainsDescr* domains = model->GetDomainsDescr();
    return domains == nullptr || domains->IsDomainIndexable(row->GetTypeId());
  }
  // A key field takes no nulls, so the cell is locked while the field is a key; PutKey turns the
  // flag off when the key is set.
  if (name == tStr("NULL")) return !row->IsKey();
  // A key field can be made logical only if it is migrated, and PutLogical then asks before it
  // takes the field out of the key.
  if (name == tStr("LOGICAL")) {
    if (row->IsRedundant()) return false;
    return !row->IsKey() || row->IsMigrated();
  }
  // The first two conditions ask whether the table has these columns at all, not what they hold;
  // the last two look at the field's state.
  if (name == tStr("REDUNDANT"))
    return row->Column("P_KEY") > 0 && row->Column("LOGICAL") > 0 && !row->IsKey() && row->IsPhysical();
  // PutDomain follows the same test: it clears the flag when the new type cannot count, so a
  // locked cell does not keep it set.
  if (name == tStr("COUNTER")) return tBaseDomainsDescr::CanTypeCount(row->GetTypeId());
  // The field's own expression is open only while no rule is chosen and the system has no rules of
  // its own. With I_RULE at 7, say, the cell shows the code of rule 7 and must not be typed over.
  if (name == tStr("RULE_EXP"))
    return field_long(row, "I_RULE") == 0 && !(dbmses != nullptr && dbmses->SupportsRules(dbms));
  if (name == tStr("E_DEFAULT")) return field_long(row, "I_DEFAULT") == 0;
  // Locked in one case only: the system does not support rules and HasMCheck is true for it.
  if (name == tStr("I_RULE"))
    return dbmses == nullptr || dbmses->SupportsRules(dbms) || !dbmses->HasMCheck(dbms);
  if (name == tStr("PK_O_ATTR")) return row->IsObject() && row->IsKey();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Display values

tString tFieldsBrowserClient::RelationsText(tFieldDescr* row) {
  tDataModel* model = GetModel();
  const int32_t id = row->GetId();
  if (model == nullptr || id <= 0) return tString();
  // Set when a link names this very field as its ancestor; the text then opens with the words for
  // a self link.
  bool self = false;
  std::vector<int32_t> relations;
  {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, id));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model, record));
      if (link->GetAncestorId() == id) self = true;
      const int32_t relation = link->GetRelationId();
      // Several links can belong to one relationship, which is to be named once.
      if (std::find(relations.begin(), relations.end(), relation) == relations.end())
        relations.push_back(relation);
    }
  }
  last_error().Take();
  tString text;
  if (self) text = tResStr(tResID(IDS_FIELDS_SELF_LINK));
  // The relationships are written in the reverse of the order met. Links over 5, 7 and 5 again
  // collect 5 and 7, and the text reads: title of 7, title of 5, after the self-link words if
  // there are any.
  for (auto it = relations.rbegin(); it != relations.rend(); ++it) {
    tRef<tRelationDescr> relation(new_relation_by_id(model, *it));
    // A relationship that cannot be loaded is passed over before the comma is added, so no empty
    // entry shows.
    if (!relation) continue;
    if (!text.IsEmpty()) text += ", ";
    text += relation->GetShortTitle();
  }
  return text;
}

// Serves two readers. The grid gets names and titles; an opening editor gets the stored code,
// because a combo finds its entry by code. IsOpeningEditor tells them apart.
void tFieldsBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  text = "";
  if (field != 0 && (field == relationsColumn_ || field == fkColumn_ || field == splitColumn_)) {
    tFieldDescr* row = FieldOf(record);
    if (row == nullptr) return;
    if (field == fkColumn_) {
      text = row->IsMigrated() ? "T" : "F";
    } else if (field == relationsColumn_) {
      text = RelationsText(row);
    } else if (IsUnified(row->GetId())) {
      // The combo editor opens on the code of its "No" entry.
      text = IsOpeningEditor() ? tString("N") : tString(tResStr(tResID(IDS_NO)));
    }
    return;
  }
  const tString name = ColumnName(field);
  // The row stays null for a joined column, which skips the special cases below and leaves the
  // value to the base class.
  tFieldDescr* row = FieldColumn(field) > 0 ? FieldOf(record) : nullptr;
  tDataModel* model = GetModel();
  if (row != nullptr && model != nullptr) {
    const bool raw = IsOpeningEditor();
    if (name == tStr("I_DOMAIN")) {
      const int32_t id = row->GetDomainId();
      if (row->IsObject()) {
        if (raw) {
          // The record holds the plain identifier of an object type, but the look-up list holds
          // its reference form, which sets it apart from the domains and base types in the same
          // list. PutDomain turns it back.
          text = tString(static_cast<long>(object_type_id_to_ref(id)));
        } else {
          tRef<tDescriptor> type(model->GetDataObjectTypeById(id));
          text = type ? tString(field_text(type.Get(), "NAME")) : tString();
        }
        return;
      }
      // For an opening editor this is skipped and the base class supplies the value of a plain
      // domain.
      if (!raw) {
        tDomainsDescr* domains = model->GetDomainsDescr();
        text = domains != nullptr ? tString(domains->GetDomainName(id)) : tString();
        return;
      }
    } else if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && !raw) {
      const int32_t id = field_long(row, name.Str());
      tRef<tDescriptor> check(id != 0 ? model->GetCheckById(id) : nullptr);
      if (check) {
        text = field_text(check.Get(), "TITLE");
        // The title is preferred and the name stands in for an empty one. With no rule or default
        // chosen the cell stays empty.
        if (text.IsEmpty()) text = field_text(check.Get(), "NAME");
      }
      return;
    } else if (name == tStr("RULE_EXP") || name == tStr("E_DEFAULT")) {
      // The code of a chosen rule or default is shown in place of the field's own expression.
      // CanEditCell locks the cell in that case, so the borrowed text is not stored in the field.
      const int32_t id = field_long(row, name == tStr("RULE_EXP") ? "I_RULE" : "I_DEFAULT");
      tRef<tDescriptor> check(id != 0 ? model->GetCheckById(id) : nullptr);
      if (check) {
        check->GetField(text, check->FindText("CODE"));
        return;
      }
    } else if (name == tStr("PK_O_ATTR")) {
      text = row->GetObjAttrNames(true);
      return;
    } else if (name == tStr("I_SEQUENCE") && !raw) {
      const int32_t id = row->GetSequenceId();
      tRef<tDescriptor> sequence(id != 0 ? model->GetSequenceById(id) : nullptr);
      if (sequence) text = field_text(sequence.Get(), "NAME");
      return;
    }
  }
  tDataDictBrowserClient::GetCellValue(record, field, text);
  // A zero is blanked where the type takes no length or decimals; where the cell can be edited,
  // the zero is a real value and stays visible.
  if (row != nullptr && (name == tStr("LEN") || name == tStr("DEC")) && number_of(text) == 0) {
    const bool editable = name == tStr("LEN") ? row->IsLenEditable() : row->IsDecEditable();
    if (!editable) text = "";
  }
}

// ---------------------------------------------------------------------------------------------
// Look-up lists and editors

tString tFieldsBrowserClient::DomainChoices(int32_t record) {
  // Used twice for an edit: for the editor's list, and by PutDomain to check the code that comes
  // back. Both have to see the same list, or an offered entry would be refused.
  tFieldDescr* row = FieldOf(record);
  tDataModel* model = GetModel();
  if (row == nullptr || model == nullptr) return tString();
  const bool key = row->IsKey();
  const tString dbms = EntityDbms(row);
  model->GetBaseDomainsDescr();  // the base types are loaded with it
  // A key is offered only types that can be indexed; the domains and object types added below are
  // narrowed in the same way.
  tString list = key ? tString(tBaseDomainsDescr::GetIndexableTypeList(dbms))
                     : tString(tBaseDomainsDescr::GetActiveTypeList(dbms));
  // The partial lists are simply joined, which works only while each ends with the separator:
  // "1|A|" and "5|B|" give "1|A|5|B|".
  if (tDomainsDescr* domains = model->GetDomainsDescr())
    list += key ? domains->GetIndexableIdNameList() : domains->GetIdNameList();
  // Mended: data object types only where the system has object types; elsewhere the column
  // could not be created.
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  // A migrated field is offered no object types on any system.
  if (!row->IsMigrated() && dbmses != nullptr && dbmses->SupportsTypeObj(dbms)) {
    if (tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr())
      list += key ? types->GetBasicTypeRefList() : types->GetTypeRefList();
  }
  last_error().Take();
  return list;
}

int32_t tFieldsBrowserClient::NameLimitFor(tFieldDescr* row) {
  {
    tRef<tEntityDescr> entity(row->NewEntityDescr());
    // A free table has one fixed limit, whatever the database system, so it passes by the cache
    // and leaves it untouched.
    if (entity && entity->IsFreeTable()) return kFreeTableNameLimit;
  }
  const tString dbms = EntityDbms(row);
  // The cache holds the limit of one system, the last one asked for. A negative limit means none
  // has been asked for yet; a row under another system asks again.
  if (nameLimit_ < 0 || !(nameLimitDbms_ == dbms)) {
    tDbmsesDescr* dbmses = GetModel() != nullptr ? GetModel()->GetDbmsesDescr() : nullptr;
    nameLimit_ = dbmses != nullptr ? dbmses->GetFieldNameLen(dbms) : 0;
    nameLimitDbms_ = dbms;
  }
  // Zero stands for no known limit, and CheckName then skips the length test.
  return nameLimit_ > 0 ? nameLimit_ : 0;
}

bool tFieldsBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                         COLORREF background, int32_t alignment) {
  if (IsEditingField(nullptr)) return false;  // one field edit at a time over all grids
  const tString name = ColumnName(field);
  tFieldDescr* row = FieldColumn(field) > 0 ? FieldOf(record) : nullptr;
  tDataModel* model = GetModel();
  if (name == tStr("I_DOMAIN")) {
    // The list has to be in place before the base class opens the editor, since the column still
    // carries its placeholder.
    if (row == nullptr) return false;
    SetValueList(field, DomainChoices(record));
  } else if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && model != nullptr) {
    tChecksDescr* checks = name == tStr("I_RULE") ? model->GetRulesDescr() : model->GetDefaultsDescr();
    if (checks != nullptr) SetValueList(field, checks->GetIdNameList());
  } else if (name == tStr("I_SEQUENCE") && model != nullptr) {
    if (tSequencesDescr* sequences = model->GetSequencesDescr())
      SetValueList(field, sequences->GetIdNameList());
  } else if (name == tStr("VCX_FILE")) {
    tString filter = tResStr(tResID(IDS_FILTER_VCX_FILES));
    filter += tResStr(tResID(IDS_FILTER_ALL_FILES));
    SetFileFilter(filter);
  }
  tRect editorArea = area;
  tRect buttonArea{};
  // The button appears only where the cell may be changed. The area is divided before the base
  // class opens the editor, so that the editor is built in the part left over.
  const bool keys = name == tStr("PK_O_ATTR") && CanEditCell(record, field);
  if (keys) SplitButtonArea(editorArea, buttonArea, 3, 2);
  if (!tDataDictBrowserClient::BeginCellEdit(record, field, editorArea, browser, background, alignment))
    return false;
  tXbaseBrowserField* description = GetFieldDescription(field);
  tBrowserField* kind = description != nullptr ? description->kind : nullptr;
  if (kind == nullptr) return true;
  // Null when the control is not a text editor, so each use below tests it.
  auto* edit = dynamic_cast<tEdit*>(kind->GetEditControl());
  if (keys) {
    // The attributes are chosen in the dialog behind the button; typing is shut off because the
    // text shown is not what gets stored.
    if (edit != nullptr) edit->SetReadOnly(true);
    keyAttrText_ = "";
    kind->GetEditorText(keyAttrText_);
    // keysButton_ holds one button, so an earlier one has to go before its pointer is overwritten.
    DestroyKeysButton();
    keysButton_ = MakeEditorButton(buttonArea, browser, IDS_FIELDS_KEYS_BUTTON,
                                   make_handler(&tFieldsBrowserClient::OnKeysButton), 0);
  }
  if (name == tStr("NAME") && row != nullptr && edit != nullptr) {
    // The same limit is tested again in CheckName when the name is stored.
    const int32_t limit = NameLimitFor(row);
    LimitNameEditor(edit, limit);
  }
  return true;
}

bool tFieldsBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  // Asked before the base class closes the editor, while the edited column is still known.
  const int32_t edited = GetEditedField();
  if (keysButton_ != nullptr && edited != 0 && ColumnName(edited) == tStr("PK_O_ATTR")) {
    // The cell stores the attribute paths, while its editor shows their names.
    tXbaseBrowserField* description = GetFieldDescription(edited);
    if (description != nullptr && description->kind != nullptr)
      description->kind->SetEditorText(keyAttrText_);
  }
  // The base class can refuse to close, for instance over a bad value. The editor then stays open
  // and needs its button, so the button goes only after a success.
  if (!tDataDictBrowserClient::EndCellEdit(discard, leavingRecord)) return false;
  DestroyKeysButton();
  return true;
}

void tFieldsBrowserClient::MoveCellEditor(const tRect& area) {
  tRect cell = area;
  // The button takes its share out of the cell first and the editor gets the rest, with the same
  // proportions as in BeginCellEdit.
  if (keysButton_ != nullptr && !keysButton_->IsHidden()) PlaceButton(cell, keysButton_, 3, 2);
  tDataDictBrowserClient::MoveCellEditor(cell);
}

void tFieldsBrowserClient::DestroyKeysButton() {
  DestroyButton(keysButton_);
}

// Returns true on every path, also when nothing was done, so the click counts as handled.
bool tFieldsBrowserClient::OnKeysButton(tClassX*, int32_t) {
  if (keysButton_ == nullptr || GetModel() == nullptr) return true;
  tFieldDescr* row = FieldOf(GetEditedRecord());
  if (row == nullptr) return true;
  {
    tRef<tDescriptor> type(GetModel()->GetDataObjectTypeById(row->GetDomainId()));
    if (!type) return true;
  }
  tString shown;
  // When the dialog is not confirmed, the kept text and the editor both stay as they were.
  if (!edit_key_attributes(GetEditingBrowser(), GetModel(), row, shown)) return true;
  // Two texts part here: the paths are kept aside for storing, while the editor shows the names.
  // EndCellEdit swaps the paths in just before the cell is stored.
  keyAttrText_ = row->GetPkObjAttr();
  tXbaseBrowserField* description = GetFieldDescription(GetEditedField());
  if (description != nullptr && description->kind != nullptr) description->kind->SetEditorText(shown);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Changed values

bool tFieldsBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  // The split cell has no stored value; its "Y" only starts the question. The result is true even
  // when the user declines, so the editor can close as after a normal edit.
  if (field != 0 && field == splitColumn_) {
    if (first_letter(trimmed_text(text)) == 'Y') ConfirmUnlink(record);
    return true;
  }
  if (field != 0 && (field == relationsColumn_ || field == fkColumn_)) return false;
  if (FieldColumn(field) == 0) return tDataDictBrowserClient::SetCellValue(record, field, text);
  tFieldDescr* row = FieldOf(record);
  if (row == nullptr) return false;
  const tString name = ColumnName(field);
  // Cells that need only a check fall through to the common store at the end. Those that change
  // other columns or relationships store the value themselves and return.
  if (name == tStr("NAME")) {
    if (!CheckName(record, row, text)) return false;
  } else if (name == tStr("I_DOMAIN")) {
    return PutDomain(record, field, row, text);
  } else if (name == tStr("LOGICAL")) {
    return PutLogical(record, field, row, text);
  } else if (name == tStr("P_KEY")) {
    return PutKey(record, field, row, text);
  } else if (name == tStr("NUMBER")) {
    if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
    // The key's order is the fields' order: its index and the foreign keys that migrate it follow.
    row = FieldOf(record);
    // The row is fetched again after the store and may be gone; the key order is followed only if
    // its entity can still be reached.
    tRef<tEntityDescr> entity(row != nullptr ? row->NewEntityDescr() : nullptr);
    if (entity) entity->FollowKeyOrder();
    return true;
  } else if (name == tStr("LEN") || name == tStr("DEC")) {
    // Mended: only a length above the type's longest was refused; -5, 0, "abc" and decimals past
    // the length were stored, and the generator then dropped the table without a word.
    if (!IsValidSize(name, text, row->GetTypeId(), row->GetLen(), row->GetDec())) return false;
  } else if ((name == tStr("I_RULE") || name == tStr("I_DEFAULT")) && number_of(text) != 0) {
    // A chosen rule or default replaces the field's own expression.
    if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
    row = FieldOf(record);
    // Only a choice other than 0 gets here. Clearing the rule or default to 0 goes to the common
    // store and leaves the expression alone.
    if (row != nullptr) PutSideValue(record, row, name == tStr("I_RULE") ? "RULE_EXP" : "E_DEFAULT", "");
    return true;
  }
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tFieldsBrowserClient::CheckName(int32_t, tFieldDescr* row, const tStr& text) {
  tDataModel* model = GetModel();
  if (model == nullptr) return false;
  const tString name = trimmed_text(text);
  // The order matters: the form of the name first, then its length, then the search for a
  // namesake, each with its own message. The first failure keeps the editor's value out of the
  // record.
  if (!model->IsValidName(name, EntityDbms(row), false)) {
    Warn(IDS_FIELDS_INVALID_NAME);
    return false;
  }
  // Characters and bytes differ outside plain ASCII: "Größe" counts 5 characters but 7 bytes, so
  // under a limit of 6 it passes by characters and fails by bytes.
  const int32_t limit = NameLimitFor(row);
  // A free table's names are the DBF header's, counted in bytes; others in characters.
  const int32_t length =
      limit == kFreeTableNameLimit && row->IsVfp() ? name.Length() : character_count(name.Str());
  if (limit > 0 && length > limit) {
    tString message;
    show_warning(format_res_string(message, IDS_FIELDS_NAME_TOO_LONG, limit, name.Str()));
    return false;
  }
  // Mended: two columns of one name make the table's CREATE statement fail on every server.
  tRef<tEntityFieldsDescr> siblings(model->NewEntityFieldsDescr(row->GetEntityId()));
  // The search gives a record number. Finding the row itself is no clash, so a field can be stored
  // again under the name it has.
  const int32_t found = siblings ? siblings->FindName(name) : -1;
  if (found > 0 && found != row->Record()) {
    tString message;
    show_warning(format_res_string(message, IDS_FIELDS_NAME_EXISTS, name.Str()));
    return false;
  }
  return true;
}

bool tFieldsBrowserClient::PutDomain(int32_t record, int32_t field, tFieldDescr* row, const tStr& text) {
  tDataModel* model = GetModel();
  if (model == nullptr) return false;
  const int32_t chosen = number_of(text);
  // Mended: only what the look-up list offers is stored; another id (a type of another system,
  // a non-indexable type for a key) would write a column the system's script cannot create.
  if (!list_has_code(tStrStr(DomainChoices(record)), chosen)) {
    tString message;
    show_warning(format_res_string(message, IDS_FIELDS_TYPE_NOT_OFFERED, trimmed_text(text).Str()));
    return false;
  }
  // Building the list or showing the message reads other data, so the row is fetched anew before
  // it is used.
  row = FieldOf(record);
  if (row == nullptr) return false;
  // The chosen code can be a base type, a domain or a reference to an object type, and each is
  // handled differently from here on.
  const bool objectType = is_object_type_ref(chosen);
  const int32_t ancestorId = row->GetAncestorId();
  if (ancestorId != 0) {
    // Reduces the choice to a base type for the comparison: a base type stands for itself, a
    // domain gives its type, and an object type or a domain that is not found gives 0.
    int32_t baseType = chosen;
    if (!is_base_type_id(chosen)) {
      tRef<tDescriptor> found(objectType ? nullptr : model->GetDomainById(chosen));
      auto* domain = dynamic_cast<tDomainDescr*>(found.Get());
      baseType = domain != nullptr ? domain->GetTypeId() : 0;
    }
    tRef<tFieldDescr> ancestor(new_field_by_id(model, ancestorId));
    // Only a change to another general kind of type is questioned; a different type of the same
    // kind passes without a word. Cancelling ends here, before anything is written.
    if (ancestor && tBaseDomainsDescr::GetTypeGlobType(baseType) !=
                        tBaseDomainsDescr::GetTypeGlobType(ancestor->GetTypeId())) {
      if (!ask_ok_cancel(tResStr(tResID(IDS_FIELDS_ANCESTOR_TYPE)))) return false;
      row = FieldOf(record);
      if (row == nullptr) return false;
    }
  }
  // Brought into the same form as the chosen code, so that the two can be compared below, and read
  // now because the store overwrites it.
  const int32_t current = row->IsObject() ? object_type_id_to_ref(row->GetDomainId()) : row->GetDomainId();
  const int32_t stored = objectType ? object_type_ref_to_id(chosen) : chosen;
  if (!tDataDictBrowserClient::SetCellValue(record, field, tString(static_cast<long>(stored)))) return false;
  row = FieldOf(record);
  // The value is already stored, so the edit counts as done even when the row cannot be fetched
  // for the follow-up.
  if (row == nullptr) return true;
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  // The key attributes belong to the old type and are dropped on a real change only; choosing the
  // same type again keeps them.
  if (chosen != current && dbmses != nullptr && dbmses->SupportsTypeObj(EntityDbms(row)))
    row->PutField("", row->Column("PK_O_ATTR"));
  if (objectType) {
    row->ResetToUdt();
  } else {
    // The domain is applied first because the counter and length tests below read the type that
    // results from it.
    row->ApplyDomain(chosen);
    row->PutField("F", row->Column("IS_OBJECT"));
    if (!tBaseDomainsDescr::CanTypeCount(row->GetTypeId()) && row->IsCounter())
      row->PutField("F", row->Column("COUNTER"));
    // Only a length above the new type's maximum is cut: with a maximum of 254, a length of 300
    // becomes 254 and one of 20 stays.
    const int32_t maximum = tBaseDomainsDescr::GetTypeMaxLen(row->GetTypeId());
    if (row->GetLen() > maximum) row->PutFieldLong(maximum, row->Column("LEN"));
  }
  RedrawRecordInBrowsers(record);
  return true;
}

bool tFieldsBrowserClient::PutLogical(int32_t record, int32_t field, tFieldDescr* row, const tStr& text) {
  const bool logical = is_true_text(text);
  // Read before the store: this decides both the question and the key removal that follows it.
  const bool dropKey = logical && row->IsKey();
  if (dropKey && !ask_ok_cancel(tResStr(tResID(IDS_FIELDS_LOGICAL_KEY)))) return false;
  if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  row = FieldOf(record);
  if (row == nullptr) return true;
  if (dropKey) PutSideValue(record, row, "P_KEY", "F");
  // Runs after the key flag is cleared, so the relationships are brought up to date from the
  // field's final state.
  row->UpdateRelationsForLogical(logical);
  if (dropKey) {
    // The key change is carried now (its copies leave the children), as after a P_KEY edit.
    ReleaseRecord();
    // Fetching the record again after its release gives the grids a row that reflects the carried
    // key change.
    GetRecord(record);
    RepositionBrowsers(false);
  }
  return true;
}

bool tFieldsBrowserClient::PutKey(int32_t record, int32_t field, tFieldDescr* row, const tStr& text) {
  const bool key = is_true_text(text);
  // Noted before the store, after which the row is fetched anew. A table without the NULL column
  // counts as not nullable.
  const bool nullable = row->Column("NULL") > 0 && row->IsNull();
  if (!tDataDictBrowserClient::SetCellValue(record, field, text)) return false;
  row = FieldOf(record);
  if (row != nullptr) {
    if (key && nullable) PutSideValue(record, row, "NULL", "F");
    tDbmsesDescr* dbmses = GetModel() != nullptr ? GetModel()->GetDbmsesDescr() : nullptr;
    // The key attributes have a meaning only while the field is a key, so they go with it.
    if (!key && dbmses != nullptr && dbmses->SupportsTypeObj(EntityDbms(row)))
      PutSideValue(record, row, "PK_O_ATTR", "");
  }
  // The key migrates or is taken back when the record is flushed; it may add or reorder rows.
  ReleaseRecord();
  GetRecord(record);
  RepositionBrowsers(false);
  return true;
}

// ---------------------------------------------------------------------------------------------
// New rows, deletion, unification and its undoing

int32_t tFieldsBrowserClient::NewRecord() {
  // An editor's button from the row before must not be left over the new row.
  DestroyKeysButton();
  const int32_t record = tDataDictBrowserClient::NewRecord();
  if (record > 0) {
    if (tFieldDescr* row = FieldOf(record)) {
      // The name is put into the record after the base class has made the row, so the row has to
      // be redrawn to show it.
      row->ApplyNameTemplate();
      RedrawRecordInBrowsers(record);
    }
  }
  return record;
}

bool tFieldsBrowserClient::CanModifyRecord(int32_t record) {
  tFieldDescr* row = FieldOf(record);
  // A row that holds no field is left to the base class; for a field its own CanDelete decides.
  if (row == nullptr) return tDataDictBrowserClient::CanModifyRecord(record);
  return row->CanDelete();
}

bool tFieldsBrowserClient::RemoveRecord(int32_t record) {
  tFieldDescr* row = FieldOf(record);
  if (row != nullptr && GetModel() != nullptr) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(GetModel(), 0));
    const bool candidates = links->HasUnifiedFields(row->GetId());
    last_error().Take();
    // A field that has twins to unify with is not deleted here. If the user declines the
    // unification, the result is false and the field stays.
    if (candidates) return UnifyField(record);
  }
  return tDataDictBrowserClient::RemoveRecord(record);
}

void tFieldsBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tFieldDescr* row = FieldOf(record);
  format_res_string(text, IDS_TREE_DELETE_FIELD, row != nullptr ? tString(row->GetTitle()).Str() : "");
}

void tFieldsBrowserClient::GetRemoveRefusal(int32_t, tString& text) {
  text = "";  // the field descriptor shows its own refusals
}

bool tFieldsBrowserClient::IsRecordLinked(int32_t record) {
  tFieldDescr* row = FieldOf(record);
  return row != nullptr && IsUnified(row->GetId());
}

bool tFieldsBrowserClient::UnifyField(int32_t record) {
  tDataModel* model = GetModel();
  tFieldDescr* row = FieldOf(record);
  if (row == nullptr || model == nullptr) return false;
  // The identifier and the title are copied now because the row pointer must not be used after
  // ReleaseRecord below.
  const int32_t id = row->GetId();
  const tString title = row->GetTitle();
  tNumList candidates;
  {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, 0));
    links->GetUnifiedFields(id, candidates);
  }
  last_error().Take();
  if (candidates.Count() == 0) return false;
  std::vector<tString> titles;
  for (int32_t index = 0; index < candidates.Count(); ++index)
    titles.push_back(field_title(model, static_cast<int32_t>(candidates.Get(index))));
  // Zero stands for no choice; a refusal, a cancelled list and a position out of range all end in
  // it.
  int32_t chosen = 0;
  tString question;
  if (candidates.Count() == 1) {
    format_res_string(question, IDS_UNIFY_QUESTION, title.Str(), titles[0].Str());
    if (ask_yes_no(question)) chosen = static_cast<int32_t>(candidates.Get(0));
  } else {
    format_res_string(question, IDS_UNIFY_WITH, title.Str());
    // The list counts from 1 and the candidates from 0, so position 2 takes candidate 1.
    const int32_t position = ask_pick(question, titles);
    if (position >= 1 && position <= candidates.Count())
      chosen = static_cast<int32_t>(candidates.Get(position - 1));
  }
  if (chosen == 0) return false;
  // The cached record is let go before the model merges the links, so that no old copy of the
  // field is held across the change.
  ReleaseRecord();
  model->MergeFieldLinks(id, chosen);
  {
    tRef<tFieldDescr> target(new_field_by_id(model, chosen));
    // The surviving field's relationships are set by its own state: a physical target passes
    // false, a logical one true.
    if (target) target->UpdateRelationsForLogical(!target->IsPhysical());
  }
  last_error().Take();
  // The merge goes straight to the model and not through a cell store, so the change is reported
  // to the agent here.
  if (GetAgent() != nullptr) GetAgent()->SetModified(true);
  RepositionBrowsers(false);
  return true;
}

bool tFieldsBrowserClient::ConfirmUnlink(int32_t record) {
  tDataModel* model = GetModel();
  tFieldDescr* row = FieldOf(record);
  if (row == nullptr || model == nullptr) return false;
  const int32_t id = row->GetId();
  // Tested again here although CanEditCell opens the cell on the same condition, since the method
  // may be reached with a row that has no links.
  if (!IsUnified(id)) return false;
  const tString title = row->GetTitle();
  std::vector<std::pair<int32_t, int32_t>> parents;  // (parent field, relationship) per link
  {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model, id));
    for (int32_t link = links->First(); link > 0; link = links->Skip(link, 1)) {
      tRef<tUniFieldDescr> linkRow(new tUniFieldDescr(model, link));
      parents.emplace_back(linkRow->GetParentFieldId(), linkRow->GetRelationId());
    }
  }
  last_error().Take();
  if (parents.empty()) return false;
  std::vector<tString> titles;
  for (const auto& parent : parents) titles.push_back(field_title(model, parent.first));
  int32_t position = 0;
  tString question;
  // Up to two parents are named in the question itself and OK takes the first; from three on the
  // user picks from a list.
  if (parents.size() <= 2) {
    if (parents.size() == 1)
      format_res_string(question, IDS_FIELDS_SPLIT_ONE_PARENT, title.Str(), titles[0].Str());
    else
      format_res_string(question, IDS_FIELDS_SPLIT_TWO_PARENTS, title.Str(), titles[0].Str(),
                        titles[1].Str());
    if (ask_ok_cancel(question)) position = 1;
  } else {
    format_res_string(question, IDS_FIELDS_SPLIT_PICK_PARENT, title.Str());
    position = ask_pick(question, titles);
  }
  // Covers a cancelled question, which leaves 0, as well as a pick outside the list.
  if (position < 1 || position > static_cast<int32_t>(parents.size())) return false;
  ReleaseRecord();
  // The link is named by its relationship, not by its parent field: position 3 takes the second
  // value of entry 2.
  model->SplitFieldLink(id, parents[static_cast<size_t>(position - 1)].second);
  last_error().Take();
  if (GetAgent() != nullptr) GetAgent()->SetModified(true);
  RepositionBrowsers(false);
  return true;
}
