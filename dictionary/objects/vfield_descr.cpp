/*
 * Handles the columns of logical views, kept as rows of DDVEL, together with the view, field and
 * entities each one refers to. A column object is a composite of five components made on demand,
 * and its getters read component 0, the row itself. The set objects select columns by view, by a
 * referenced object or by a range of tag keys. Deleting a column closes the gaps in its view's
 * numbering and removes what was built on it. Renames and removals follow the links between
 * columns held in FIELD_EXPR, where a column lists the columns whose expressions use it.
 */
#include "dictionary/objects/vfield_descr.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/entity_child_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/record_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"

namespace {

// Delphi entries (DDPTQ) of TYPE 1 are queries; their fields made from a column go with it.
constexpr int32_t kDelphiQuery = 1;
// Handles beyond component 4.
constexpr int32_t kLastHandle = 5119;
// The width of I_VIEW at the head of every DDVEL tag key (STR(I_VIEW,5)).
constexpr std::size_t kViewKeyWidth = 5;

// This and key_tag must stay in step: the tag chosen there has to be ordered by the field named
// here, or a set would be limited on the wrong key.
const char* key_field(tVFieldsDescr::tKey key) {
  switch (key) {
    case tVFieldsDescr::tKey::kEntity:
      return "I_ENTITY";
    case tVFieldsDescr::tKey::kField:
      return "I_FIELD";
    case tVFieldsDescr::tKey::kPath:
      return "I_PATH";
    case tVFieldsDescr::tKey::kVField:
      return "I_VFIELD";
  }
  return "I_ENTITY";
}

const char* key_tag(tVFieldsDescr::tKey key) {
  switch (key) {
    case tVFieldsDescr::tKey::kEntity:
      return "DDVELENT";
    case tVFieldsDescr::tKey::kField:
      return "DDVELFLD";
    case tVFieldsDescr::tKey::kPath:
      return "DDVELPTH";
    case tVFieldsDescr::tKey::kVField:
      return "DDVELVFL";
  }
  return "DDVELENT";
}

// Writes the text with oldName replaced into the named field of the record, when it changes.
void replace_in_field(tDataModel* model, tDescriptor* record, const char* name, const tStr& oldName,
                      const tStr& newName, int32_t mode) {
  // Null is accepted because callers pass on the result of lookups by identifier, which may find
  // nothing.
  if (record == nullptr) return;
  const int32_t handle = record->FindText(name);
  tString text;
  if (handle < 0 || !record->GetField(text, handle)) return;
  tString replaced;
  // The record is written only when a replacement took place, so untouched texts cause no write.
  if (replace_sql_identifier(model, text, oldName, newName, replaced, mode))
    record->PutField(replaced, handle);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tVFieldDescr

tVFieldDescr::tVFieldDescr(tDataModel* model, tClassX* logView, int32_t record)
    : tRefDescr(5), model_(model), logView_(logView), record_(record) {
  // The model and the view are held for the lifetime of the column and released in the destructor;
  // either may be null.
  if (model_ != nullptr) model_->AddRef();
  if (logView_ != nullptr) logView_->AddRef();
  // Labels are looked up by component number, so the first entry keeps the place of component 0
  // and the four that follow must stay in the order view, entity, field, field's entity.
  Labels().Add("");
  for (uint32_t label : {IDS_LABEL_VIEW, IDS_LABEL_ENTITY, IDS_LABEL_FIELD, IDS_LABEL_FIELD_ENTITY})
    Labels().Add(tString(tResStr(label)).Concat("->"));
}

tVFieldDescr::~tVFieldDescr() {
  if (logView_ != nullptr) logView_->Release();
  if (model_ != nullptr) model_->Release();
}

// Component 0 is the DDVEL row, 1 its view, 2 the view's entity, 3 the field and 4 the field's
// entity. Components 2 and 4 take their entity from 1 and 3, so asking for one of them brings in
// the other. A record below 1 has no references to follow, and item 0 of the view or field table
// stands in for them.
tDescriptor* tVFieldDescr::NewComponent(int32_t n) {
  if (model_ == nullptr) return nullptr;
  tDescriptor* made = nullptr;
  const bool stored = record_ >= 1;
  switch (n) {
    case 0: {
      tTableDescr* columns = model_->GetVFieldsDescr();
      return columns != nullptr ? new tRecordDescr(columns, record_) : nullptr;
    }
    case 1:
      if (stored) {
        made = model_->GetLogViewById(GetViewId());
      } else if (tTableDescr* views = model_->GetLogViewsDescr()) {
        made = views->GetItem(0);
      }
      break;
    case 2:
      return new_entity_component(model_, record_, object_long(GetComponent(1), "I_ENTITY"));
    case 3:
      if (stored) return model_->GetFieldById(GetFieldId());
      return model_->GetFieldsDescr() != nullptr ? model_->GetFieldsDescr()->GetItem(0) : nullptr;
    case 4:
      return new_entity_component(model_, record_, object_long(GetComponent(3), "I_ENTITY"));
    default:
      return nullptr;
  }
  // Only the view gets this far; the other components have returned from the switch.
  if (auto* composite = dynamic_cast<tRefDescr*>(made)) composite->KeepFirstComponent();
  return made;
}

bool tVFieldDescr::Flush() {
  // Only the column's own row is flushed, not the view, field or entities it refers to.
  return GetComponent(0)->Flush();
}

tDescriptor* tVFieldDescr::GetItem(int32_t handle) {
  if (handle < 0 || handle > kLastHandle) return nullptr;
  static constexpr const char* kTables[] = {"DDVEL", "DDVEW", "DDENT", "DDFLD", "DDENT"};
  const int32_t component = ComponentOf(handle);
  const int32_t field = FieldOf(handle);
  // Handles of component 0 carry no label prefix, and its field number 0 describes nothing.
  if (component == 0) return field > 0 ? new tMetaRecordDescr("DDVEL", field, "") : nullptr;
  return new tMetaRecordDescr(kTables[component], field, GetComponentLabel(component));
}

bool tVFieldDescr::GetField(tString& out, int32_t handle) {
  // The path description is computed and has no stored field behind it, so it is caught before the
  // ordinary lookup. It needs a view object; without one the read fails.
  if (handle != kPathDescrHandle) return tRefDescr::GetField(out, handle);
  if (logView_ == nullptr) return false;
  out = tString();
  const int32_t baseEntity = object_long(GetComponent(1), "I_ENTITY");
  const int32_t pathId = GetPathId();
  // A path takes precedence over I_ENTITY. If the path cannot be found, the text stays empty but
  // the read still counts as successful.
  if (pathId != 0) {
    tPathManager* paths = model_ != nullptr ? model_->GetPathManager() : nullptr;
    if (tPath* path = paths != nullptr ? paths->FindPath(pathId) : nullptr)
      path->Describe(paths, out, baseEntity);
    return true;
  }
  const int32_t entityId = GetEntityId();
  if (entityId == 0 || model_ == nullptr) return true;
  tRef<tDescriptor> entity(model_->GetEntityById(entityId));
  if (!entity) return true;
  const tTmpStr title = object_text(entity.Get(), "TITLE");
  const tString caption = title.IsEmpty() ? object_text(entity.Get(), "NAME") : title;
  // The view's base entity is marked: with the caption "Customer" it reads "This Customer", while
  // a different entity shows its caption alone.
  out = entityId == baseEntity ? tString("This ").Concat(caption) : caption;
  return true;
}

tTmpStr tVFieldDescr::GetName() {
  return object_text(GetComponent(0), "NAME");
}

tTmpStr tVFieldDescr::GetExpr() {
  return object_text(GetComponent(0), "EXPR");
}

tTmpStr tVFieldDescr::GetFieldExpr() {
  return object_text(GetComponent(0), "FIELD_EXPR");
}

int32_t tVFieldDescr::GetIdentifier() {
  return object_long(GetComponent(0), "IDENTIFIER");
}

int32_t tVFieldDescr::GetViewId() {
  return object_long(GetComponent(0), "I_VIEW");
}

int32_t tVFieldDescr::GetEntityId() {
  return object_long(GetComponent(0), "I_ENTITY");
}

int32_t tVFieldDescr::GetFieldId() {
  return object_long(GetComponent(0), "I_FIELD");
}

int32_t tVFieldDescr::GetPathId() {
  return object_long(GetComponent(0), "I_PATH");
}

int32_t tVFieldDescr::GetVFieldId() {
  return object_long(GetComponent(0), "I_VFIELD");
}

int32_t tVFieldDescr::GetNumber() {
  return object_long(GetComponent(0), "NUMBER");
}

int32_t tVFieldDescr::GetOrder() {
  return object_long(GetComponent(0), "ORDER");
}

int32_t tVFieldDescr::GetGroup() {
  return object_long(GetComponent(0), "GROUP");
}

bool tVFieldDescr::IsHaving() {
  return object_flag(GetComponent(0), "HAVING");
}

bool tVFieldDescr::IsWhere() {
  return object_flag(GetComponent(0), "WHERE");
}

bool tVFieldDescr::IsSOption() {
  return object_flag(GetComponent(0), "S_OPTION");
}

// A column only in GROUP BY is still used: dropping it would change what the view groups by.
bool tVFieldDescr::IsUnused() {
  // The links in FIELD_EXPR count as use too, so a column that another column's expression needs
  // is kept even when it has no place of its own.
  return GetNumber() == 0 && GetOrder() == 0 && GetGroup() == 0 && !IsHaving() && !IsWhere() &&
         GetFieldExpr().IsEmpty();
}

tTmpStr tVFieldDescr::GetSourceText() {
  if (model_ == nullptr) return tTmpStr();
  const int32_t otherColumn = GetVFieldId();
  if (otherColumn >= 1) {
    // When I_VFIELD is set, the column comes from another view and I_ENTITY holds that view's
    // identifier. This case must therefore be settled before I_ENTITY is looked up as an entity.
    tRef<tDescriptor> view(model_->GetLogViewById(GetEntityId()));
    tRef<tDescriptor> column(model_->GetVFieldById(otherColumn));
    if (!view || !column) return tTmpStr();
    return tString(object_text(view.Get(), "V_NAME")).Concat(".").Concat(object_text(column.Get(), "NAME"));
  }
  int32_t entityId = GetEntityId();
  if (entityId == 0) {
    tPathManager* paths = model_->GetPathManager();
    tPath* path = paths != nullptr ? paths->FindPath(GetPathId()) : nullptr;
    if (path == nullptr) return tTmpStr();
    const int32_t baseEntity = object_long(GetComponent(1), "I_ENTITY");
    // The source is the end of the path away from the view's base entity. For ends 4 and 9, base 4
    // gives 9 and base 9 gives 4; when both ends are the base, the result is the base itself.
    entityId = path->firstEnd != baseEntity ? path->firstEnd : path->secondEnd;
  }
  tRef<tDescriptor> entity(model_->GetEntityById(entityId));
  tRef<tDescriptor> field(model_->GetFieldById(GetFieldId()));
  if (!entity || !field) return tTmpStr();
  auto title_of = [](tDescriptor* record) {
    const tTmpStr title = object_text(record, "TITLE");
    return title.IsEmpty() ? object_text(record, "NAME") : title;
  };
  return tString(title_of(entity.Get())).Concat(".").Concat(title_of(field.Get()));
}

// Copies values from the referenced field into the column, item by item, matching by name. The
// meta dictionary decides which items take part through CATEGORY and INHERIT, so a new inheritable
// item needs no change here.
void tVFieldDescr::InheritFromField() {
  if (model_ == nullptr) return;
  tRef<tDescriptor> field(model_->GetFieldById(GetFieldId()));
  if (!field) return;
  for (int32_t handle = First(); handle > 0; handle = Skip(handle, 1)) {
    tRef<tDescriptor> item(GetItem(handle));
    auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
    // The first handle without a meta record ends the walk, while items that merely do not qualify
    // are skipped.
    if (meta == nullptr || meta->Record() < 1) break;
    const tTmpStr name = ItemText(handle);
    // The column keeps its own name, whatever the meta dictionary says about inheriting it.
    if (name == tStr("NAME")) continue;
    const char category = first_letter(meta->Column("CATEGORY"));
    const char inherit = first_letter(meta->Column("INHERIT"));
    if ((category != 'M' && category != 'U') || (inherit != 'S' && inherit != 'A')) continue;
    const int32_t source = field->FindText(name);
    tString value;
    // An item the field does not have, or whose value cannot be read, leaves the column's present
    // value alone.
    if (source >= 0 && field->GetField(value, source)) PutField(value, handle);
  }
}

// ---------------------------------------------------------------------------------------------
// tVFieldsDescr

tVFieldsDescr::tVFieldsDescr(tDataModel* model, tClassX* logView, int32_t viewId)
    : tDalvoTableDescr(object_table_of(model, kDdVel), viewId == 0 ? "DDVELID" : "DDVELVWN", "I_VIEW",
                       viewId),
      model_(model),
      logView_(logView),
      viewId_(viewId) {
  if (model_ != nullptr) model_->AddRef();
  if (logView_ != nullptr) logView_->AddRef();
  // With view 0 the set covers the columns of all views in identifier order, and its tag is
  // locked.
  if (viewId_ == 0) {
    UseBaseFilter();
    tagLocked = true;
  }
}

tVFieldsDescr::tVFieldsDescr(tDataModel* model, tKey key, int32_t id)
    : tDalvoTableDescr(object_table_of(model, kDdVel), key_tag(key), key_field(key), id),
      model_(model),
      logView_(nullptr) {
  if (model_ != nullptr) model_->AddRef();
}

tVFieldsDescr::tVFieldsDescr(tDataModel* model, tClassX* logView, const tStr& tagName, const tStr& from,
                             const tStr& to)
    : tDalvoTableDescr(object_table_of(model, kDdVel), tagName, "I_VIEW", from, to),
      model_(model),
      logView_(logView) {
  if (model_ != nullptr) model_->AddRef();
  if (logView_ != nullptr) logView_->AddRef();
  // Every tag of the range begins with STR(I_VIEW,5): bounds that share those characters keep
  // to one view, which then receives the columns appended through the range.
  const std::string lower = from.Str();
  const std::string upper = to.Str();
  if (lower.size() >= kViewKeyWidth && upper.size() >= kViewKeyWidth &&
      lower.compare(0, kViewKeyWidth, upper, 0, kViewKeyWidth) == 0)
    rangeViewId_ = static_cast<int32_t>(std::strtol(lower.substr(0, kViewKeyWidth).c_str(), nullptr, 10));
}

tVFieldsDescr::~tVFieldsDescr() {
  if (logView_ != nullptr) logView_->Release();
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tVFieldsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tVFieldDescr(model_, logView_, record);
}

tTableDescr* tVFieldsDescr::GetSiblings(int32_t record) {
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  // The siblings are all columns of the record's view, whatever key or range this set has. The
  // caller owns the new set.
  return new tVFieldsDescr(model_, nullptr, object_long(row.Get(), "I_VIEW"));
}

int32_t tVFieldsDescr::Append() {
  // A range's bound is a tag key, not a value of I_VIEW: the view is written here instead.
  const int32_t record = rangeViewId_ > 0 ? tTableDescr::Append() : tDalvoTableDescr::Append();
  // Without a model there is no source of identifiers, so the appended row is returned as it is.
  if (record <= 0 || model_ == nullptr) return record;
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  if (rangeViewId_ > 0) put_field_long(row.Get(), "I_VIEW", rangeViewId_);
  const int32_t identifier = model_->NewId(ID_VFLD);
  put_field_long(row.Get(), "IDENTIFIER", identifier);
  // A new column starts without a place in the select list, in ORDER BY or in GROUP BY.
  for (const char* place : {"NUMBER", "ORDER", "GROUP"}) put_field_long(row.Get(), place, 0);
  // The identifier makes the default name distinct: column 57 becomes "vfield57".
  put_field_text(row.Get(), "NAME", tString("vfield").Concat(tString(static_cast<long>(identifier))));
  return record;
}

// Works in three stages: note what the row held, delete it with the inherited renumbering off,
// then close the gaps and remove dependants. The values must be read first because the later
// stages can no longer ask the row.
bool tVFieldsDescr::DeleteAt(int32_t record) {
  tRef<tRecordDescr> row(new tRecordDescr(this, record));
  const int32_t identifier = object_long(row.Get(), "IDENTIFIER");
  const int32_t viewId = object_long(row.Get(), "I_VIEW");
  const bool hadNumber = object_long(row.Get(), "NUMBER") != 0;
  const bool hadOrder = object_long(row.Get(), "ORDER") != 0;
  const bool hadGroup = object_long(row.Get(), "GROUP") != 0;
  // The row object is let go before its record is deleted.
  row.Reset(nullptr);
  const bool renumberSiblings = renumbering;
  // The inherited deletion must not renumber, as each place is renumbered below under its own tag.
  // The flag is restored before the result is checked, so a failed deletion does not leave it off.
  renumbering = false;
  const bool deleted = tDalvoTableDescr::DeleteAt(record);
  renumbering = renumberSiblings;
  if (!deleted) return false;
  if (renumberSiblings && viewId != 0) {
    // ORDER BY and GROUP BY places close their gaps in their own order, not in select-list
    // order, so the remaining places keep their sequence.
    if (hadOrder) {
      tRef<tDalvoTableDescr> ordered(
          new tDalvoTableDescr(object_table_of(model_, kDdVel), "DDVELORD", "I_VIEW", viewId));
      ordered->Renumber(ordered->FieldNumber("ORDER"), -1, -1);
    }
    if (hadGroup) {
      tRef<tDalvoTableDescr> grouped(
          new tDalvoTableDescr(object_table_of(model_, kDdVel), "DDVELGRP", "I_VIEW", viewId));
      grouped->Renumber(grouped->FieldNumber("GROUP"), -1, -1);
    }
    if (hadNumber) {
      tRef<tDalvoTableDescr> selected(
          new tDalvoTableDescr(object_table_of(model_, kDdVel), "DDVELVWN", "I_VIEW", viewId));
      selected->Renumber(selected->FieldNumber("NUMBER"), -1, -1);
    }
  }
  // Columns that show this one through I_VFIELD would otherwise refer to a column that is gone.
  // Without a valid identifier there is nothing to match, and the dependants are left alone.
  if (identifier > 0) {
    tRef<tVFieldsDescr> showing(new tVFieldsDescr(model_, tKey::kVField, identifier));
    delete_all_rows(showing.Get());
    tRef<tDelphiFieldsDescr> delphiFields(new tDelphiFieldsDescr(identifier, model_));
    tTableDescr* delphiEntries = object_table_of(model_, kDdPtq);
    delete_matching_rows(delphiFields.Get(), [&](tDescriptor* delphiField) {
      // Every doubtful case answers false and so keeps the row: no entry table, no tag, or no
      // entry for I_TABLE. Only fields under an entry of TYPE 1 are removed.
      if (delphiEntries == nullptr) return false;
      // A fresh clone is used for the seek, which keeps the shared table's own tag and position
      // out of it.
      tRef<tTableDescr> entries(new tTableDescr(delphiEntries));
      if (!entries->SelectTag("DDPTQID")) return false;
      const int32_t entry = entries->SeekNumber(object_long(delphiField, "I_TABLE"));
      last_error().Take();
      if (entry <= 0) return false;
      tRef<tRecordDescr> entryRow(new tRecordDescr(entries.Get(), entry));
      return object_long(entryRow.Get(), "TYPE") == kDelphiQuery;
    });
  }
  return true;
}

// Closes the gaps in a place field by giving the positive values 1, 2, 3 and so on in the order of
// the set's current tag. Rows at 0 have no place and stay at 0: values 0, 2, 5 become 0, 1, 2. The
// tag should therefore be chosen before the call.
void tVFieldsDescr::RenumberField(const tStr& fieldName) {
  const int32_t field = FieldNumber(fieldName);
  if (field < 1) return;
  int32_t place = 1;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(this, record));
    int32_t value = 0;
    if (!row->GetFieldLong(value, field) || value <= 0) continue;
    // A value that is already right is not written again.
    if (value != place) row->PutFieldLong(place, field);
    ++place;
  }
}

int32_t tVFieldsDescr::SeekName(const tStr& name) {
  // Keys of DDVELVNM begin with the view's number, so a set without a view of its own cannot form
  // the full key and uses the unkeyed search.
  return viewId_ != 0 ? find_object_name(this, "DDVELVNM", name, "NAME")
                      : find_object_name_unkeyed(this, "DDVELVNM", name, "NAME");
}

// Several columns of a view can bear one name, so the first match is not enough: the walk goes on
// until one has a positive value in the given field. With two columns TOTAL whose NUMBER is 0 and
// 3, the second is returned.
int32_t tVFieldsDescr::SeekActiveName(const tStr& name, const tStr& fieldName) {
  const int32_t found = SeekName(name);
  if (found <= 0) return -1;
  const tTmpStr key = tString(tString(name).Trim()).Upper();
  const int32_t field = FieldNumber(fieldName);
  tXbTag* previous = GetTag();
  tTableDescr::SelectTag("DDVELVNM");
  int32_t answer = -1;
  for (int32_t record = found; record > 0; record = Skip(record, 1)) {
    tRef<tRecordDescr> row(new tRecordDescr(this, record));
    // Equal names stand together under this tag, so the first different name ends the search.
    if (!(object_upper_text(row.Get(), "NAME") == key)) break;
    int32_t value = 0;
    if (row->GetFieldLong(value, field) && value > 0) {
      answer = record;
      break;
    }
  }
  // The caller's tag comes back on a hit as well as on a miss; the early return above happens
  // before the tag is changed.
  SetTag(previous);
  return answer;
}

tTmpStr tVFieldsDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  // Without a list of database systems, a length of 0 is passed on.
  const int32_t maxLength = dbmses != nullptr ? dbmses->GetFieldNameLen(dbms) : 0;
  return unique_object_name(name, maxLength,
                            [this](const tStr& candidate) { return SeekName(candidate) > 0; });
}

// Carries a rename into the SQL texts that use the columns of this set. A qualified name stands
// before the dot, an unqualified one after it: renaming Cust to Client replaces "Cust." in the
// first case and ".Cust" in the second. The dot keeps the same word in other positions from being
// changed.
void tVFieldsDescr::ReplaceName(const tStr& oldName, const tStr& newName, bool qualified) {
  if (model_ == nullptr) return;
  tString oldText(tString(oldName).Trim());
  tString newText(tString(newName).Trim());
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  if (settings != nullptr && settings->IsJet()) {
    // The brackets go on before the dot, so that it stays outside them, as in "[Cust]." for a
    // qualified name.
    oldText = tString("[").Concat(oldText).Concat("]");
    newText = tString("[").Concat(newText).Concat("]");
  }
  if (qualified) {
    oldText += ".";
    newText += ".";
  } else {
    oldText = tString(".").Concat(oldText);
    newText = tString(".").Concat(newText);
  }
  // Qualifiers must not follow a name character; a column name must not be followed by one.
  const int32_t mode = qualified ? 1 : 0;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tVFieldDescr> column(new tVFieldDescr(model_, nullptr, record));
    if (column->IsHaving() || column->IsWhere()) {
      // The flags on the column only tell that the view's clause uses it; the text to change is
      // stored in the view.
      tRef<tDescriptor> view(model_->GetLogViewById(column->GetViewId()));
      if (column->IsHaving()) replace_in_field(model_, view.Get(), "HAVING", oldText, newText, mode);
      if (column->IsWhere()) replace_in_field(model_, view.Get(), "WHERE", oldText, newText, mode);
    }
    // FIELD_EXPR lists identifiers of columns, and it is the EXPR of those columns that mentions
    // this one.
    const tStrStr users(column->GetFieldExpr());
    for (int n = 1; n <= users.Count(); ++n) {
      tRef<tDescriptor> user(model_->GetVFieldById(users.Field(n).ToLong()));
      replace_in_field(model_, user.Get(), "EXPR", oldText, newText, mode);
    }
  }
}

// Takes one column out of the FIELD_EXPR lists of this set and deletes the columns that nothing
// needs any more. The result counts the deletions made by its own loop, not rows that go along
// with them.
int32_t tVFieldsDescr::RemoveExpressionReferences(int32_t columnId) {
  if (model_ == nullptr || columnId <= 0) return 0;
  std::vector<int32_t> unused;  // records, deleted once the walk is over
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tVFieldDescr> column(new tVFieldDescr(model_, nullptr, record));
    const tStrStr users(column->GetFieldExpr());
    const int32_t entries = users.Count();
    if (entries == 0) continue;
    // The separator is taken from the end of the list, which is expected to close with one. Empty
    // lists are skipped just before, so there is a last character to read.
    const char separator = users.Str()[users.Length() - 1];
    tString kept;
    bool found = false;
    for (int32_t entry = 1; entry <= entries; ++entry) {
      const tString user(users.Field(entry));
      if (tString(user).Trim().ToLong() == columnId) {
        found = true;
        // Dropping 15 from "12,15,18," leaves "12,18,"; each entry kept gets its separator back,
        // so the list still ends with one.
        continue;
      }
      kept += user;
      kept += tString(std::string(1, separator).c_str());
    }
    if (!found) continue;
    put_field_text(column->GetComponent(0), "FIELD_EXPR", kept);
    column->Flush();
    // The check comes after the shortened list has been written, because IsUnused reads FIELD_EXPR
    // from the same row.
    if (column->IsUnused()) unused.push_back(record);
  }
  const bool renumberSiblings = renumbering;
  // Columns collected as unused have 0 in NUMBER, ORDER and GROUP, so their removal leaves no gap
  // and renumbering would be wasted work.
  renumbering = false;
  int32_t deleted = 0;
  for (int32_t record : unused)
    if (DeleteAt(record)) ++deleted;
  renumbering = renumberSiblings;
  return deleted;
}
