/*
 * Keeps one state row per database container and decides which model objects take part in its
 * check, recorded as a letter in each object's CHECK_VFP. Load comes first: it builds the rows and
 * finds the default containers on which every later membership test rests. Callers then change
 * letters and picks by row number, counted from 1, and Prepare validates, marks objects from the
 * diagram, rebuilds view SQL and generates the RI code, in that order. Letters live in the model,
 * while counts live in the rows and are as fresh as the last Load or pick.
 */
#include "vfp/dbc_check_selection.h"

#include <algorithm>
#include <utility>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "views/log_view.h"

namespace {

constexpr uint32_t kAllText = 30267;         // "All"
constexpr uint32_t kNoneText = 30268;        // "None"
constexpr uint32_t kDiagramMark = 41310;     // " (D)"
constexpr uint32_t kViewMark = 41311;        // " (V)"
constexpr uint32_t kConnectionMark = 41312;  // " (C)"

tString Text(uint32_t id) {
  return tString(tResStr(tResID(id)));
}

// Being static, this row can be handed out by reference for a row number out of range.
const tDbcCheckRow& empty_row() {
  static const tDbcCheckRow row;
  return row;
}

// One entity as the container check reads it.
struct tEntityFacts {
  int32_t id = 0;
  bool attached = false;
  tString dbms;  // upper-cased
  int32_t dbcId = 0;
  bool checkVfp = false;
  bool xbase = false;
  tString title;  // the title for its DBMS
};

// Every entity in identifier order, read before anything is written.
std::vector<tEntityFacts> entity_facts(tDataModel* model) {
  std::vector<tEntityFacts> facts;
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  // A null model or missing entities give an empty list, so callers can loop without a test.
  if (entities == nullptr) return facts;
  for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
    tRef<tEntityDescr> entity(static_cast<tEntityDescr*>(entities->GetItem(record)));
    // A record that yields no object is skipped and the walk goes on.
    if (!entity) continue;
    tEntityFacts row;
    row.id = entity->GetId();
    row.attached = entity->IsAttached();
    row.dbms = tString(entity->GetDbms());
    row.dbcId = entity->GetDbcId();
    row.checkVfp = entity->IsCheckVfp();
    row.xbase = entity->IsXbase();
    row.title = tString(entity->GetDbmsTitle());
    facts.push_back(std::move(row));
  }
  return facts;
}

// One view or connection.
struct tMemberFacts {
  int32_t id = 0;
  int32_t dbcId = 0;
  bool checkVfp = false;
  bool autoSql = true;
  tString name;
};

// The rows of a model table in the tag's order ("" for the table's own), read before anything is
// written.
std::vector<tMemberFacts> member_facts(tDataModel* model, int32_t table, const char* tag,
                                       const char* nameField) {
  std::vector<tMemberFacts> facts;
  tTableDescr* base = object_table_of(model, table);
  // A missing table counts as one without rows.
  if (base == nullptr) return facts;
  tRef<tTableDescr> walk(new tTableDescr(base));
  walk->SelectTag(tStr(tag));
  for (int32_t record = walk->First(); record > 0; record = walk->Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(walk.Get(), record));
    tMemberFacts member;
    member.id = object_long(row.Get(), "IDENTIFIER");
    member.dbcId = object_long(row.Get(), "I_DBC");
    member.checkVfp = object_flag(row.Get(), "CHECK_VFP");
    // Only the letter F switches this off; every other letter leaves the view's SQL automatic.
    member.autoSql = object_letter(row.Get(), "AUTO_SQL") != 'F';
    member.name = object_text(row.Get(), nameField);
    facts.push_back(std::move(member));
  }
  return facts;
}

// Only the resource text is trimmed and upper-cased. The dbms argument is compared as it stands,
// so it has to arrive in upper case.
bool is_dbms(const tString& dbms, uint32_t id) {
  return dbms == tString(tString(tResStr(id)).Trim()).Upper();
}

// Writes the letter into the object's field when it holds another; true when written.
bool write_letter(tDescriptor* row, const char* field, char letter) {
  if (row == nullptr) return false;
  // An equal letter costs no write or flush. False therefore means unchanged as well as failed.
  if (object_letter(row, field) == letter) return false;
  // PutField takes text, so the letter becomes a string of one character.
  const char text[2] = {letter, '\0'};
  const bool written = row->PutField(tStr(text), row->FindText(tStr(field)));
  row->Flush();
  return written;
}

// The object of a picker entry (new, or null when it is gone).
tDescriptor* entry_object(tDataModel* model, int32_t kind, int32_t id) {
  switch (kind) {
    case tDbcPickEntry::kEntity:
      return model->GetEntityById(id);
    case tDbcPickEntry::kView:
      return model->GetLogViewById(id);
    case tDbcPickEntry::kConnection:
      return model->GetConnectionById(id);
    default:
      return nullptr;
  }
}

// Upper works on a copy, so the title that is shown keeps its own case.
tString upper(const tString& text) {
  return tString(tString(text).Upper());
}

}  // namespace

// A row without objects reads "None" whatever its letter. A null row skips that test, and then L
// and S give an empty text because their numbers come from the row.
tString dbc_object_count_text(char letter, const tDbcCheckRow* row) {
  if (row != nullptr && !row->hasObjects) return Text(kNoneText);
  switch (letter) {
    case 'A':
      return Text(kAllText);
    case 'D':
      return tString(Text(kAllText).Concat(Text(kDiagramMark)));
    case 'L':
      return row != nullptr ? tString(static_cast<long>(row->listed)) : tString();
    case 'S':
      // diagramCode is the number of selected boxes plus 1, so a code of 4 shows as "3 (D)".
      return row != nullptr
                 ? tString(tString(static_cast<long>(row->diagramCode - 1)).Concat(Text(kDiagramMark)))
                 : tString();
    case 'N':
      return Text(kNoneText);
    default:
      return tString();
  }
}

// S needs a selected box, a code of 2 or more; D needs any box, a code of at least 1. With code 1,
// S becomes L and D stays; with code 0, D becomes A. Other letters pass through.
char dbc_fallback_letter(char letter, int32_t diagramCode) {
  if (letter == 'S' && diagramCode < 2) return 'L';
  if (letter == 'D' && diagramCode == 0) return 'A';
  return letter;
}

bool dbc_check_wanted(bool freeTables, bool checkSp, bool checkCm, char letter, const tDbcCheckRow& row) {
  // These two checks make a container wanted even when it holds no objects, but they do not count
  // for the free tables.
  if (!freeTables && (checkSp || checkCm)) return true;
  if (!row.hasObjects) return false;
  // L with nothing listed is not wanted, nor is N. D and S are accepted without a look at the
  // diagram code.
  return letter == 'A' || letter == 'D' || letter == 'S' || (letter == 'L' && row.listed > 0);
}

// The boxes are the diagram as it stood at construction. The model may be null; otherwise it is
// referenced here and released in the destructor, so it lives at least as long as this object.
tDbcCheckSelection::tDbcCheckSelection(tDataModel* model, tDbcDiagramBoxes boxes)
    : model_(model), boxes_(std::move(boxes)) {
  if (model_ != nullptr) model_->AddRef();
}

tDbcCheckSelection::~tDbcCheckSelection() {
  if (model_ != nullptr) model_->Release();
}

// The order matters: rows and default ids first, then the object counts that look them up, then
// the diagram codes, which use the same ids. Calling it again starts from nothing.
void tDbcCheckSelection::Load() {
  rows_.clear();
  defaultId_ = viewsId_ = freeTablesId_ = 0;
  if (model_ == nullptr) return;
  tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
  for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
    tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (!dbc) continue;
    const int32_t id = dbc->GetIdentifier();
    // Both flags are read before the free tables branch leaves the loop, so that container can be
    // a default too.
    if (dbc->IsViewsDbc()) viewsId_ = id;
    if (dbc->IsDefault()) defaultId_ = id;
    if (dbc->IsFreeTables()) {
      // Held back so that it becomes the last row: containers 4, 5 (free tables) and 6 give the
      // rows 4, 6, 5.
      freeTablesId_ = id;
      continue;
    }
    rows_.push_back(tDbcCheckRow{id, 0, false, 0});
  }
  if (freeTablesId_ != 0) rows_.push_back(tDbcCheckRow{freeTablesId_, 0, false, 0});

  // An object whose container has no row is counted nowhere. Any other sets hasObjects, and only
  // one already marked in CHECK_VFP raises listed.
  const auto count = [&](int32_t dbcId, bool checkVfp) {
    const int32_t row = RowOfDbc(dbcId);
    if (row == 0) return;
    rows_[static_cast<size_t>(row - 1)].hasObjects = true;
    if (checkVfp) ++rows_[static_cast<size_t>(row - 1)].listed;
  };
  for (const tEntityFacts& entity : entity_facts(model_)) {
    if (entity.attached) continue;
    // A VFP entity with I_DBC 0 counts for the default container. A FOXPRO entity counts for the
    // free tables whatever its I_DBC says, and other systems are not counted.
    if (is_dbms(entity.dbms, IDS_DBMS_VFP))
      count(entity.dbcId != 0 ? entity.dbcId : defaultId_, entity.checkVfp);
    else if (is_dbms(entity.dbms, IDS_DBMS_FOXPRO))
      count(freeTablesId_, entity.checkVfp);
  }
  // Views and connections with I_DBC 0 fall back to the views container, not to the default one
  // for entities.
  for (const tMemberFacts& view : member_facts(model_, kDdVew, "", "V_NAME"))
    count(view.dbcId != 0 ? view.dbcId : viewsId_, view.checkVfp);
  for (const tMemberFacts& connection : member_facts(model_, kDdCon, "", "CON_NAME"))
    count(connection.dbcId != 0 ? connection.dbcId : viewsId_, connection.checkVfp);

  for (int32_t row = 1; row <= RowCount(); ++row) {
    tRef<tDbcDescr> dbc(GetDbcAt(row));
    if (!dbc) continue;
    tDbcCheckRow& state = rows_[static_cast<size_t>(row - 1)];
    // Two counts make the code: no boxes give 0, five boxes with none selected give 1, and five
    // with two selected give 3.
    const int32_t boxes = CountDiagramObjects(dbc.Get(), false);
    state.diagramCode = boxes > 0 ? CountDiagramObjects(dbc.Get(), true) + 1 : 0;
    const char letter = dbc->GetCheckVfp();
    const char opened = dbc_fallback_letter(letter, state.diagramCode);
    // Loading can thus change the model: a letter the diagram no longer supports is replaced in
    // the container itself.
    if (opened != letter) write_letter(dbc.Get(), "CHECK_VFP", opened);
  }
}

// The reference points into rows_, so it must not be kept across another Load.
const tDbcCheckRow& tDbcCheckSelection::Row(int32_t row) const {
  if (row < 1 || row > RowCount()) return empty_row();
  return rows_[static_cast<size_t>(row - 1)];
}

// The container is looked up in the model at each call, so the result is null when it has gone
// since Load. The callers here hold it in a tRef.
tDbcDescr* tDbcCheckSelection::GetDbcAt(int32_t row) {
  if (model_ == nullptr || row < 1 || row > RowCount()) return nullptr;
  return dynamic_cast<tDbcDescr*>(model_->GetDbcById(rows_[static_cast<size_t>(row - 1)].dbcId));
}

tString tDbcCheckSelection::GetRowText(tDbcDescr* dbc, int32_t row) {
  if (dbc == nullptr) return tString();
  tString text(dbc->GetName());
  text += "\t";
  // An invalid row passes null, which leaves the name with a text that needs no counts.
  text += dbc_object_count_text(dbc->GetCheckVfp(), row >= 1 && row <= RowCount() ? &Row(row) : nullptr);
  return text;
}

tString tDbcCheckSelection::RowText(int32_t row) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  return GetRowText(dbc.Get(), row);
}

// Rows count from 1, so 0 can stand for not found. With the rows 4, 6, 5, container 6 is row 2.
int32_t tDbcCheckSelection::RowOfDbc(int32_t dbcId) const {
  // A default that was not found is stored as 0 and must not match a row.
  if (dbcId == 0) return 0;
  for (size_t index = 0; index < rows_.size(); ++index)
    if (rows_[index].dbcId == dbcId) return static_cast<int32_t>(index + 1);
  return 0;
}

// Follows the same rule as the counting in Load, so box counts and row counts agree on where an
// entity belongs. 0 means that it takes no part in any container.
int32_t tDbcCheckSelection::EntityDbc(tEntityDescr* entity) {
  if (entity == nullptr || entity->IsAttached()) return 0;
  const tString dbms(entity->GetDbms());
  if (is_dbms(dbms, IDS_DBMS_VFP)) return entity->GetDbcId() != 0 ? entity->GetDbcId() : defaultId_;
  if (is_dbms(dbms, IDS_DBMS_FOXPRO)) return freeTablesId_;
  return 0;
}

// Serves views and connections alike, as both keep their container in I_DBC and share one default.
int32_t tDbcCheckSelection::ViewDbc(tDescriptor* viewOrConnection) {
  if (viewOrConnection == nullptr) return 0;
  const int32_t dbcId = object_long(viewOrConnection, "I_DBC");
  return dbcId != 0 ? dbcId : viewsId_;
}

// The pointer leads into boxes_ and is good only while this object lives. If an object has several
// boxes, the first one is returned.
const tDbcDiagramBox* tDbcCheckSelection::FindBox(int32_t keyKind, int32_t number) const {
  for (const tDbcDiagramBox& box : boxes_)
    if (box.keyKind == keyKind && box.number == number) return &box;
  return nullptr;
}

int32_t tDbcCheckSelection::CountDiagramObjects(tDbcDescr* dbc, bool selectedOnly) {
  if (dbc == nullptr || model_ == nullptr) return 0;
  const int32_t dbcId = dbc->GetIdentifier();
  int32_t counted = 0;
  // Boxes are counted, not objects: two boxes for one entity add 2.
  for (const tDbcDiagramBox& box : boxes_) {
    if (selectedOnly && !box.selected) continue;
    int32_t container = 0;
    if (box.keyKind == tObjKey::kEntity) {
      tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(model_->GetEntityById(box.number)));
      container = EntityDbc(entity.Get());
    } else if (box.keyKind == tObjKey::kView) {
      tRef<tDescriptor> view(model_->GetLogViewById(box.number));
      container = ViewDbc(view.Get());
    }
    // Container stays 0 for boxes of other kinds and for objects that are gone, and those must not
    // count.
    if (container != 0 && container == dbcId) ++counted;
  }
  return counted;
}

char tDbcCheckSelection::Letter(int32_t row) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  // The blank for a missing container equals none of the letters tested in this code.
  return dbc ? dbc->GetCheckVfp() : ' ';
}

bool tDbcCheckSelection::IsFreeTables(int32_t row) {
  return row >= 1 && row <= RowCount() && freeTablesId_ != 0 && Row(row).dbcId == freeTablesId_;
}

bool tDbcCheckSelection::IsCheckSp(int32_t row) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  return dbc && dbc->IsCheckSp();
}

bool tDbcCheckSelection::IsCheckCm(int32_t row) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  return dbc && dbc->IsCheckCm();
}

// True only when the field really changed. The letter is stored as given, because the fallback for
// the diagram is applied in Load alone, and the counts in the row stay as they are.
bool tDbcCheckSelection::SetLetter(int32_t row, char letter) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  if (!dbc || dbc->GetCheckVfp() == letter) return false;
  return write_letter(dbc.Get(), "CHECK_VFP", letter);
}

// A row without a container and a value already set both return false with nothing written.
bool tDbcCheckSelection::SetCheckSp(int32_t row, bool on) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  if (!dbc || dbc->IsCheckSp() == on) return false;
  return write_letter(dbc.Get(), "CHECK_SP", on ? 'T' : 'F');
}

bool tDbcCheckSelection::SetCheckCm(int32_t row, bool on) {
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  if (!dbc || dbc->IsCheckCm() == on) return false;
  return write_letter(dbc.Get(), "CHECK_CM", on ? 'T' : 'F');
}

std::vector<tDbcPickEntry> tDbcCheckSelection::PickEntries(int32_t row) {
  std::vector<tDbcPickEntry> entries;
  tRef<tDbcDescr> dbc(GetDbcAt(row));
  if (!dbc) return entries;
  const int32_t dbcId = dbc->GetIdentifier();
  // Entities with I_DBC 0 follow this default, while views and connections follow the views
  // container tested below it.
  const bool isDefault = dbcId == defaultId_;
  const bool isViews = dbcId == viewsId_;
  const bool freeTables = IsFreeTables(row);

  // The entities by their shown name, upper-cased; equal names keep the order of the walk.
  std::vector<tEntityFacts> sorted;
  // Runs parallel to sorted: the key at an index is the upper-cased title of the entity there.
  std::vector<tString> keys;
  for (tEntityFacts& entity : entity_facts(model_)) {
    if (entity.attached) continue;
    const bool inContainer = entity.dbcId == dbcId || (entity.dbcId == 0 && isDefault);
    const bool first = (is_dbms(entity.dbms, IDS_DBMS_VFP) && inContainer) ||
                       (freeTables && is_dbms(entity.dbms, IDS_DBMS_FOXPRO));
    if (!first) continue;
    const tString key = upper(entity.title);
    const auto at = std::upper_bound(keys.begin(), keys.end(), key,
                                     [](const tString& a, const tString& b) { return a.Compare(b) < 0; });
    // The offset is taken before the insert, which makes the iterator invalid. With the keys A, B,
    // B, a new B gets offset 3 and lands behind its equals.
    const auto offset = at - keys.begin();
    keys.insert(at, key);
    sorted.insert(sorted.begin() + offset, std::move(entity));
  }
  int32_t position = 0;
  for (const tEntityFacts& entity : sorted) {
    // VFP entities that came this far pass again. The test matters for FOXPRO ones under the free
    // tables, which also need a matching I_DBC or the xbase flag.
    const bool second =
        entity.dbcId == dbcId || (entity.dbcId == 0 && isDefault) || (freeTables && entity.xbase);
    if (!second) continue;
    // Positions are given after the last test, so they run without gaps and continue through the
    // views and connections.
    entries.push_back({tDbcPickEntry::kEntity, entity.id, entity.title.Str(), entity.checkVfp, ++position});
  }
  // The free tables offer neither views nor connections.
  if (freeTables) return entries;
  const auto belongs = [&](const tMemberFacts& member) {
    return member.dbcId == dbcId || (member.dbcId == 0 && isViews);
  };
  const tString viewMark = Text(kViewMark);
  for (const tMemberFacts& view : member_facts(model_, kDdVew, "DDLVWNAM", "V_NAME"))
    if (belongs(view))
      entries.push_back({tDbcPickEntry::kView, view.id, tString(view.name.Concat(viewMark)).Str(),
                         view.checkVfp, ++position});
  const tString connectionMark = Text(kConnectionMark);
  for (const tMemberFacts& connection : member_facts(model_, kDdCon, "DDCONNAM", "CON_NAME"))
    if (belongs(connection))
      entries.push_back({tDbcPickEntry::kConnection, connection.id,
                         tString(connection.name.Concat(connectionMark)).Str(), connection.checkVfp,
                         ++position});
  return entries;
}

void tDbcCheckSelection::ApplyPick(int32_t row, const std::vector<tDbcPickEntry>& selected,
                                   const std::vector<tDbcPickEntry>& available) {
  if (row < 1 || row > RowCount() || model_ == nullptr) return;
  tDbcCheckRow& state = rows_[static_cast<size_t>(row - 1)];
  // The count starts again from 0, so listed ends as the number of selected entries. The
  // container's letter is not touched here.
  state.listed = 0;
  for (const tDbcPickEntry& entry : selected) {
    tRef<tDescriptor> object(entry_object(model_, entry.kind, entry.id));
    if (object) write_letter(object.Get(), "CHECK_VFP", 'T');
    // A picked object that has gone still counts: the user picked it.
    ++state.listed;
  }
  for (const tDbcPickEntry& entry : available) {
    tRef<tDescriptor> object(entry_object(model_, entry.kind, entry.id));
    // An object whose flag is already off is not written.
    if (object && object_flag(object.Get(), "CHECK_VFP")) write_letter(object.Get(), "CHECK_VFP", 'F');
  }
}

// Only reads the model. It follows the container table and not the rows, so the first failure in
// table order is the one reported. On an early return the two lists may be partly filled, so they
// are of use only with a ready outcome.
tDbcPrepareResult tDbcCheckSelection::Validate(std::vector<int32_t>& riDbcIds,
                                               std::vector<tString>& riFiles) {
  tDbcPrepareResult result;
  riDbcIds.clear();
  riFiles.clear();
  bool anyWanted = false;
  if (model_ != nullptr) {
    tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
    for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
      tRef<tDbcDescr> dbc(static_cast<tDbcDescr*>(containers->GetItem(record)));
      if (!dbc) continue;
      const bool freeTables = dbc->IsFreeTables();
      const int32_t row = RowOfDbc(dbc->GetIdentifier());
      // A container without a row, such as one added since Load, is judged by the empty row.
      const tDbcCheckRow& state = row != 0 ? Row(row) : empty_row();
      if (dbc_check_wanted(freeTables, dbc->IsCheckSp(), dbc->IsCheckCm(), dbc->GetCheckVfp(), state)) {
        anyWanted = true;
        // The free tables are tested by their own location and other containers by the database
        // location; only for the latter is the name handed back.
        if (freeTables && tString(dbc->GetLocation()).IsEmpty()) {
          result.outcome = tDbcPrepareOutcome::kFreeTablesLocation;
          return result;
        }
        if (!freeTables && tString(dbc->GetLocationDb()).IsEmpty()) {
          result.outcome = tDbcPrepareOutcome::kDbcLocation;
          result.failedName = tString(dbc->GetName());
          return result;
        }
      }
      // Identifier and file are pushed together, so equal indexes in the two lists belong to the
      // same container.
      if (dbc->IsCheckSp() && dbc->IsGenRi()) {
        riDbcIds.push_back(dbc->GetIdentifier());
        riFiles.push_back(tString(dbc->GetStorProc()));
      }
    }
  }
  if (!anyWanted) result.outcome = tDbcPrepareOutcome::kNothingWanted;
  return result;
}

// Touches only objects of containers with letter D or S. Under any other letter the marks stay as
// they were, which keeps the picks made for L.
void tDbcCheckSelection::MarkFromDiagram() {
  if (model_ == nullptr) return;
  // The letter of each row's container, read once.
  std::vector<char> letters;
  // Saves loading the container again for each of its objects. The index is the row number less 1.
  for (int32_t row = 1; row <= RowCount(); ++row) letters.push_back(Letter(row));
  const auto letter_of = [&](int32_t dbcId) {
    const int32_t row = RowOfDbc(dbcId);
    return row != 0 ? letters[static_cast<size_t>(row - 1)] : ' ';
  };
  const auto mark = [&](tDescriptor* object, char letter, int32_t keyKind, int32_t id) {
    const tDbcDiagramBox* box = FindBox(keyKind, id);
    // For D any box is enough; for S the box must also be selected. An object without a box gets F
    // under both letters.
    const bool taken = box != nullptr && (letter == 'D' || box->selected);
    write_letter(object, "CHECK_VFP", taken ? 'T' : 'F');
  };
  for (const tEntityFacts& facts : entity_facts(model_)) {
    if (facts.attached) continue;
    tRef<tEntityDescr> entity(dynamic_cast<tEntityDescr*>(model_->GetEntityById(facts.id)));
    // An entity that is gone or belongs nowhere gives container 0, hence a blank letter, and is
    // left alone.
    const char letter = letter_of(EntityDbc(entity.Get()));
    if (entity && (letter == 'D' || letter == 'S')) mark(entity.Get(), letter, tObjKey::kEntity, facts.id);
  }
  for (const tMemberFacts& facts : member_facts(model_, kDdVew, "", "V_NAME")) {
    // The letter comes from the copied facts, so a view is loaded only if it may have to be
    // marked.
    const char letter = letter_of(facts.dbcId != 0 ? facts.dbcId : viewsId_);
    if (letter != 'D' && letter != 'S') continue;
    tRef<tDescriptor> view(model_->GetLogViewById(facts.id));
    if (view) mark(view.Get(), letter, tObjKey::kView, facts.id);
  }
  for (const tMemberFacts& facts : member_facts(model_, kDdCon, "", "CON_NAME")) {
    const char letter = letter_of(facts.dbcId != 0 ? facts.dbcId : viewsId_);
    if (letter != 'D' && letter != 'S') continue;
    tRef<tDescriptor> connection(model_->GetConnectionById(facts.id));
    // Connections are not looked up among the boxes, so each one in a D or S container is marked.
    // write_letter accepts null, so a connection that is gone needs no test.
    write_letter(connection.Get(), "CHECK_VFP", 'T');
  }
}

// The facts are read here, after MarkFromDiagram has run in Prepare, so they carry the current
// marks. Every exit from a loop pass is a continue, so the progress that was started is also
// ended.
void tDbcCheckSelection::UpdateViewSql() {
  if (model_ == nullptr) return;
  tDataModelAgent* agent = model_->GetAgent();
  if (agent != nullptr) agent->StartProgress(tResStr(IDS_UPDATE_SQL_STATEMENT));
  const std::vector<tMemberFacts> views = member_facts(model_, kDdVew, "", "V_NAME");
  const int32_t total = static_cast<int32_t>(views.size());
  for (int32_t index = 0; index < total; ++index) {
    const tMemberFacts& facts = views[static_cast<size_t>(index)];
    if (!facts.autoSql) continue;
    const int32_t row = RowOfDbc(facts.dbcId != 0 ? facts.dbcId : viewsId_);
    if (row == 0) continue;
    const char letter = Letter(row);
    // Under A each view with automatic SQL is rebuilt, under L only the marked ones; the remaining
    // letters leave the stored SQL alone.
    if (!(letter == 'A' || (letter == 'L' && facts.checkVfp))) continue;
    // The share counts all views, skipped ones too: index 3 of 8 reports 37. The loop body runs
    // only when total is above 0, so the division is defined.
    if (agent != nullptr) agent->StepProgress(facts.name, 100 * index / total);
    tRef<tLogView> logical(new_log_view());
    tString statement;
    // If the view cannot be built the statement stays empty, and the test below reports it as a
    // finding.
    if (logical && logical->Build(facts.id, model_, nullptr, false)) {
      logical->LoadElements();
      statement = logical->BuildSqlStatement(kViewSqlBuild);
    }
    tRef<tDescriptor> view(model_->GetLogViewById(facts.id));
    // An empty text never replaces a stored statement.
    if (!view || statement.IsEmpty() || !view->PutField(statement, view->FindText(tStr("SQL")))) {
      if (agent != nullptr) agent->ReportFinding(IDS_VIEW_SQL_NOT_BUILT, facts.name, "");
      continue;
    }
    view->Flush();
  }
  if (agent != nullptr) agent->EndProgress();
}

tDbcPrepareResult tDbcCheckSelection::Prepare() {
  std::vector<int32_t> riDbcIds;
  std::vector<tString> riFiles;
  tDbcPrepareResult result = Validate(riDbcIds, riFiles);
  // With a null model Validate ends in kNothingWanted, so the code after this line can use the
  // model without a test.
  if (result.outcome != tDbcPrepareOutcome::kReady) return result;
  // Asked before marks and SQL are written, so a refusal leaves them as they were. Without an
  // agent the question is skipped and preparation goes on.
  if (tErdAgent* agent = erd_agent_of(model_); agent != nullptr && !agent->AutoCheckIntegrity(true)) {
    result.outcome = tDbcPrepareOutcome::kIntegrityRefused;
    return result;
  }
  MarkFromDiagram();
  UpdateViewSql();
  if (!riDbcIds.empty()) {
    tNumList ids(false);
    tRef<tStringList> names(new tStringList);
    // Both lists are filled in the same order, so each identifier keeps its file.
    for (size_t index = 0; index < riDbcIds.size(); ++index) {
      ids.Push(riDbcIds[index]);
      names->Add(riFiles[index]);
    }
    model_->GenerateVfpRiCode(ids, *names);
  }
  return result;
}
