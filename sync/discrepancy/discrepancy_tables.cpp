// The discrepancy tables: their two layouts, the rows of a synchronisation tree and the writing.

#include "sync/discrepancy/discrepancy_tables.h"

#include <string>

#include "foundation/code_base.h"
#include "foundation/file.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"
#include "sync/sync_display.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsTablesNotWritten = 40570;
constexpr uint32_t kIdsCompareAdded = 32275;
constexpr uint32_t kIdsCompareDeleted = 32276;
constexpr uint32_t kIdsCompareModified = 32277;
constexpr uint32_t kIdsAddToCurrent = 32278;
constexpr uint32_t kIdsAddToCompared = 32279;
constexpr uint32_t kIdsDeleteFromCurrent = 32280;
constexpr uint32_t kIdsDeleteFromCompared = 32281;
constexpr uint32_t kIdsModifyCurrent = 32282;
constexpr uint32_t kIdsModifyCompared = 32283;

constexpr const char* kObjectTable = "PDISCREP";
constexpr const char* kMemberTable = "CDISCREP";
// The outside readers know a table node by this kind, not by the program's caption.
constexpr const char* kTableKind = "Table";
constexpr int32_t kCompareIgnore = 2;

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

tString exchange_kind(const tStr& kind) {
  if (trimmed(kind) == tStr(tResStr(IDS_SYNC_KIND_ENTITY))) return tString(kTableKind);
  return tString(kind);
}

tString number_text(int32_t value) {
  return tString(std::to_string(value).c_str());
}

void object_layout(tDiscrepancyLayout layout, tFieldsDescr& fields, tIndexesDescr& tags) {
  fields.AddField("ID", 'N', 5, 0);
  fields.AddField("DBC_NAME", 'C', 128, 0);
  fields.AddField("O_NAME", 'C', 128, 0);
  fields.AddField("O_TYPE", 'C', 11, 0);
  fields.AddField("D_TYPE", 'C', 13, 0);
  if (layout == tDiscrepancyLayout::kSynchronisation) {
    fields.AddField("DALVO_ID", 'N', 5, 0);
    fields.AddField("REVERSE", 'L', 1, 0);
    fields.AddField("NO_IMPORT", 'L', 1, 0);
    fields.AddField("NO_SYNC", 'L', 1, 0);
    fields.AddField("ACT", 'L', 1, 0);
    fields.AddField("SQL_ACT", 'N', 1, 0);
  } else {
    fields.AddField("SQL_ACT", 'C', 20, 0);
  }
  tags.AddTag("PRIMARY", "ID", "", false, false);
  tags.AddTag("NAME", "SUBSTR(dbc_name,1,40)+o_type+SUBSTR(UPPER(o_name),1,40)", "", false, false);
  if (layout == tDiscrepancyLayout::kSynchronisation) tags.AddTag("DALVO_ID", "DALVO_ID", "", false, false);
}

void member_layout(tDiscrepancyLayout layout, tFieldsDescr& fields, tIndexesDescr& tags) {
  fields.AddField("P_ID", 'N', 5, 0);
  fields.AddField("O_NAME", 'C', 128, 0);
  fields.AddField("O_TYPE", 'C', 11, 0);
  fields.AddField("D_TYPE", 'C', 13, 0);
  fields.AddField("PROPERTY", 'C', 30, 0);
  fields.AddField("M_VALUE", 'M', 10, 0);
  fields.AddField("DB_VALUE", 'M', 10, 0);
  if (layout == tDiscrepancyLayout::kCompare) fields.AddField("SQL_ACT", 'C', 20, 0);
  tags.AddTag("PDISCREP", "P_ID", "", false, false);
  tags.AddTag("NAME", "STR(p_id,5)+o_type+SUBSTR(UPPER(o_name),1,40)+property", "", false, false);
}

// One table being filled: appends records and writes fields by name; the first failure is kept
// and every later write is skipped.
class tTableWriter {
 public:
  explicit tTableWriter(tTableDescr* table) : table_(table), ok_(table->IsOpen()) {}

  bool Ok() const { return ok_; }

  bool Append() {
    if (!ok_) return false;
    row_.Reset(nullptr);
    const int32_t record = table_->Append();
    if (record <= 0) return ok_ = false;
    row_.Reset(new tRecordDescr(table_, record));
    return true;
  }
  void Put(const char* field, const tStr& text) {
    if (ok_ && !row_->PutField(text, table_->FieldNumber(field))) ok_ = false;
  }
  void Put(const char* field, int32_t number) { Put(field, number_text(number)); }
  void Finish() {
    if (ok_ && row_ && !row_->Flush()) ok_ = false;
    row_.Reset(nullptr);
  }
  bool Close() {
    Finish();
    if (!table_->Close()) ok_ = false;
    return ok_;
  }

 private:
  tTableDescr* table_;
  tRef<tRecordDescr> row_;
  bool ok_;
};

tString table_file(const tString& folder, const char* table, const char* extension) {
  return tString(folder.Concat(table)).Concat(extension);
}

void delete_files(const tString& folder) {
  const std::pair<const char*, const char*> files[] = {{kObjectTable, ".DBF"},
                                                       {kObjectTable, ".CDX"},
                                                       {kMemberTable, ".DBF"},
                                                       {kMemberTable, ".CDX"},
                                                       {kMemberTable, ".FPT"}};
  for (const auto& [table, extension] : files) {
    // The lookup without regard to case finds an older copy written in another case too.
    for (int attempt = 0; attempt < 4; ++attempt) {
      tFile file(table_file(folder, table, extension));
      if (!file.Delete()) break;
    }
  }
}

void write_member(tTableWriter& members, int32_t id, const tDiscrepancyMemberRow& row,
                  tDiscrepancyLayout layout) {
  if (!members.Append()) return;
  members.Put("P_ID", id);
  members.Put("O_NAME", row.name);
  members.Put("O_TYPE", exchange_kind(row.kind));
  members.Put("D_TYPE", row.status);
  members.Put("PROPERTY", row.property);
  members.Put("M_VALUE", row.modelValue);
  members.Put("DB_VALUE", row.otherValue);
  if (layout == tDiscrepancyLayout::kCompare) members.Put("SQL_ACT", row.action);
  members.Finish();
}

void write_object(tTableWriter& objects, int32_t id, const tStr& modelName, const tDiscrepancyObjectRow& row,
                  tDiscrepancyLayout layout) {
  if (!objects.Append()) return;
  objects.Put("ID", id);
  objects.Put("DBC_NAME", modelName);
  objects.Put("O_NAME", row.name);
  objects.Put("O_TYPE", exchange_kind(row.kind));
  objects.Put("D_TYPE", row.status);
  if (layout == tDiscrepancyLayout::kSynchronisation) {
    objects.Put("SQL_ACT", row.action);
    objects.Put("ACT", "T");
    objects.Put("REVERSE", row.action == Import ? "T" : "F");
  } else {
    objects.Put("SQL_ACT", row.actionText);
  }
  objects.Finish();
}

// The member row of a node: for the whole node (property 0) or for its property-th attribute.
tDiscrepancyMemberRow node_row(const tSyncObject& node, size_t property) {
  tDiscrepancyMemberRow row;
  row.name = node.name;
  row.kind = node.kind;
  row.status = sync_status_text(node.status);
  if (property >= 1 && property <= node.properties.size()) {
    const size_t at = property - 1;
    row.property = sync_attribute_title(node.kind, node.properties[at]);
    if (at < node.modelValues.size()) row.modelValue = node.modelValues[at];
    if (at < node.databaseValues.size()) row.otherValue = node.databaseValues[at];
  }
  return row;
}

}  // namespace

tDiscrepancyRows sync_discrepancy_rows(tSyncSession& session) {
  tDiscrepancyRows rows;
  rows.layout = tDiscrepancyLayout::kSynchronisation;
  if (session.params.model != nullptr) rows.modelName = session.params.model->GetName();
  tOdbcSync* tree = session.Tree();
  if (tree == nullptr) return rows;
  for (int32_t i = 1; i <= tree->ChildCount(); ++i) {
    tSyncObject* node = tree->Child(i);
    tDiscrepancyObjectRow object;
    if (node != nullptr) {
      object.name = node->name;
      object.kind = node->kind;
      object.status = sync_status_text(node->status);
      for (size_t k = 1; k <= node->properties.size(); ++k) object.members.push_back(node_row(*node, k));
      // A table's members, and as well a user type's attributes and methods: the report lists
      // every difference the dialog shows.
      auto* parent = dynamic_cast<tSyncParent*>(node);
      for (int32_t c = 1; parent != nullptr && c <= parent->ChildCount(); ++c) {
        const tSyncObject* member = parent->Child(c);
        if (member == nullptr) continue;
        if (member->status != DiffersInDb) {
          object.members.push_back(node_row(*member, 0));
          continue;
        }
        for (size_t k = 1; k <= member->properties.size(); ++k)
          object.members.push_back(node_row(*member, k));
      }
    }
    // A position keeps its number also for a missing node, so that the rows stay in step with the
    // dialog's list.
    object.action = session.Action(i);
    rows.objects.push_back(std::move(object));
  }
  return rows;
}

tTmpStr discrepancy_status_text(int32_t status) {
  switch (status) {
    case 0:
      return tResStr(tResID(kIdsCompareAdded));
    case 1:
      return tResStr(tResID(kIdsCompareDeleted));
    case 2:
      return tResStr(tResID(kIdsCompareModified));
    default:
      return tTmpStr("");
  }
}

tTmpStr discrepancy_action_text(int32_t action, int32_t status) {
  // By action, then by status (added, deleted, modified).
  static constexpr uint32_t kTexts[2][3] = {{kIdsDeleteFromCurrent, kIdsAddToCurrent, kIdsModifyCurrent},
                                            {kIdsAddToCompared, kIdsDeleteFromCompared, kIdsModifyCompared}};
  if (action == kCompareIgnore) return tResStr(IDS_SYNC_ACTION_IGNORE);
  if (action != 0 && action != 1) return tTmpStr("");
  if (status < 0 || status > 2) return tResStr(IDS_SYNC_ACTION_IGNORE);
  return tResStr(tResID(kTexts[action][status]));
}

int32_t compare_row_action(int32_t ownAction, int32_t objectAction) {
  return ownAction == kCompareIgnore ? ownAction : objectAction;
}

bool write_discrepancy_tables(const tStr& folder, const tDiscrepancyRows& rows, tString& failedFile) {
  failedFile = "";
  clear_db_error();
  const tString target(tString(folder).WithBackslash());
  delete_files(target);

  const tString objectFile = table_file(target, kObjectTable, "");
  const tString memberFile = table_file(target, kMemberTable, "");
  bool written = false;
  {
    tRef<tFieldsDescr> objectFields(new tFieldsDescr);
    tRef<tIndexesDescr> objectTags(new tIndexesDescr);
    object_layout(rows.layout, *objectFields, *objectTags);
    tRef<tTableDescr> objectTable(new tTableDescr(objectFile, objectFields.Get(), objectTags.Get()));
    tTableWriter objects(objectTable.Get());
    if (!objects.Ok()) failedFile = objectFile;

    tRef<tFieldsDescr> memberFields(new tFieldsDescr);
    tRef<tIndexesDescr> memberTags(new tIndexesDescr);
    member_layout(rows.layout, *memberFields, *memberTags);
    tRef<tTableDescr> memberTable(
        failedFile.IsEmpty() ? new tTableDescr(memberFile, memberFields.Get(), memberTags.Get()) : nullptr);
    if (memberTable) {
      // The index files are written once at the end of the fill, not at every record.
      tIndexBatch batch;
      tTableWriter members(memberTable.Get());
      if (!members.Ok()) failedFile = memberFile;
      for (size_t i = 0; i < rows.objects.size() && failedFile.IsEmpty(); ++i) {
        const int32_t id = static_cast<int32_t>(i) + 1;
        const tDiscrepancyObjectRow& object = rows.objects[i];
        write_object(objects, id, rows.modelName, object, rows.layout);
        if (!objects.Ok()) failedFile = objectFile;
        for (size_t m = 0; m < object.members.size() && failedFile.IsEmpty(); ++m) {
          write_member(members, id, object.members[m], rows.layout);
          if (!members.Ok()) failedFile = memberFile;
        }
      }
      if (!members.Close() && failedFile.IsEmpty()) failedFile = memberFile;
    }
    if (!objects.Close() && failedFile.IsEmpty()) failedFile = objectFile;
    written = failedFile.IsEmpty();
  }
  if (!written) delete_files(target);
  clear_db_error();
  if (!failedFile.IsEmpty()) failedFile = tString(failedFile.Concat(".DBF"));
  return written;
}

bool write_sync_discrepancy_tables(tSyncSession& session, const tStr& folder) {
  if (session.tablesWritten) return true;
  tString failed;
  if (!write_discrepancy_tables(folder, sync_discrepancy_rows(session), failed)) {
    tString message;
    format_res_string(message, kIdsTablesNotWritten, native_path(failed.Str()).c_str());
    show_warning_box(message);
    return false;
  }
  session.tablesWritten = true;
  return true;
}
