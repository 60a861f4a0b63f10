/*
 * Brings a model's dictionary up to date by running, in ascending order, the upgrade steps whose
 * names sort after the model's version, and converts models that still carry an older DBMS name.
 * The steps read and write dictionary tables through tRows, which turns a missing table or column
 * into an empty result, and model-wide values through the model's settings. Most of them take the
 * pending last error when done, so a failed write inside a step is not reported to the caller.
 * Adding a default container and starting an external hook program are separate entry points.
 */
#include "model/model_open.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/open_models.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "foundation/descriptor.h"
#include "foundation/file_name.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/data_model_list.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "platform/os/file_ops.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "resources/res_ids.h"

// Must stay in ascending strcmp order and end with null, because upgrade_steps_for walks it until
// the null. A new name also needs its branch in upgrade_dictionary, or it would be returned as a
// step run without having changed anything.
const char* const kUpgradeSteps[] = {"X55", "X6", "X61", "X7", "X71", "X72", "X8", nullptr};

namespace {

// Table positions the open-time steps work on.
constexpr int32_t kTableEntities = 1;
constexpr int32_t kTableRelations = 3;
constexpr int32_t kTableViews = 7;
constexpr int32_t kTableDomains = 11;
constexpr int32_t kTableScripts = 12;
constexpr int32_t kTableContainers = 24;

constexpr const char* kInterbaseOld = "INTERBASE 6 DIALECT 3";
constexpr const char* kInterbaseNew = "INTERBASE (DIALECT 3)";
constexpr const char* kArchiveFolder = "__dalvo_archive";

// A record-order (or tag-order) view of one of the model's tables, and its fields by name.
class tRows {
 public:
  // When the table is missing or not open, rows_ stays null and the object acts as an empty table.
  // The tag is selected on a descriptor of its own, not on the table's, and a tag that cannot be
  // selected falls back to record order.
  tRows(tDataModel& model, int32_t tableIndex, const char* tag = "") {
    tDataDict* dict = model.GetDataDict();
    tDictTable* table = dict != nullptr ? dict->GetTable(tableIndex) : nullptr;
    if (table == nullptr || !table->GetDescr()->IsOpen()) return;
    rows_.Reset(new tTableDescr(table->GetDescr()));
    if (!rows_->SelectTag(tag)) rows_->SelectTag("");
    last_error().Take();
  }
  bool IsOpen() const { return rows_.Get() != nullptr; }
  int32_t First() { return rows_ ? rows_->First() : -1; }
  // Next and Row use rows_ unchecked, so call them only with a record number above 0 obtained from
  // First or Append, which return -1 when there is no table.
  int32_t Next(int32_t record) { return rows_->Skip(record, 1); }
  int32_t Count() { return rows_ ? rows_->Count() : 0; }
  tDescriptor* Row(int32_t record) { return rows_->GetItem(record); }
  int32_t Field(const char* name) { return rows_ ? rows_->FieldNumber(name) : -1; }
  // A column the table lacks reads as "", the same as a blank one; Number likewise gives 0 for a
  // missing or unreadable column.
  tTmpStr Text(tDescriptor* row, const char* name) {
    tString value;
    const int32_t field = Field(name);
    if (field > 0) row->GetField(value, field);
    return tString(value.Trim());
  }
  int32_t Number(tDescriptor* row, const char* name) {
    int32_t value = 0;
    const int32_t field = Field(name);
    if (field <= 0 || !row->GetFieldLong(value, field)) value = 0;
    return value;
  }
  // A column the table lacks is skipped silently, so a step also runs on a dictionary without it.
  void Put(tDescriptor* row, const char* name, const tStr& value) {
    const int32_t field = Field(name);
    if (field > 0) row->PutField(value, field);
  }
  void PutNumber(tDescriptor* row, const char* name, int32_t value) {
    const int32_t field = Field(name);
    if (field > 0) row->PutFieldLong(value, field);
  }
  // Visits every row; the visitor returns true when it wrote the row.
  template <class tVisit>
  void ForEach(tVisit visit) {
    if (!rows_) return;
    for (int32_t record = rows_->First(); record > 0; record = rows_->Skip(record, 1)) {
      tRef<tDescriptor> row(rows_->GetItem(record));
      // Rows are flushed only when the visitor returns true; a visitor that writes and returns
      // false leaves its row without this flush.
      if (row && visit(row.Get())) row->Flush();
    }
    rows_->Flush();
    last_error().Take();
  }
  int32_t Append() { return rows_ ? rows_->Append() : -1; }
  void Flush() {
    if (rows_) rows_->Flush();
  }

 private:
  tRef<tTableDescr> rows_;
};

tTmpStr vfp_name() {
  return tTmpStr(tResStr(IDS_DBMS_VFP));
}

bool is_vfp(tDataModel& model) {
  return model.GetSetting("DBMS") == tStr(vfp_name());
}

}  // namespace

// Does nothing when the model has no settings descriptor.
void put_dbms_name(tDataModel& model, const tStr& dbms) {
  if (tGlobalsDescr* settings = model.GetGlobalsDescr())
    settings->PutPlainField(dbms, settings->FindText("DBMS"));
}

namespace {

tTmpStr folder_of(tDataModel& model) {
  return tString(model.GetFolder());
}

// Appends a container row; its IDENTIFIER becomes the default of tables and views.
void append_container(tDataModel& model, const tStr& storedProcedures, bool generateRi, bool withLocations) {
  tRows containers(model, kTableContainers);
  const int32_t record = containers.Append();
  // A failed append returns before the settings below are touched, so the defaults keep pointing
  // at the container they named before.
  if (record <= 0) {
    last_error().Take();
    return;
  }
  tRef<tDescriptor> row(containers.Row(record));
  if (!row) return;
  const int32_t id = model.NewId(ID_DBC);
  containers.PutNumber(row.Get(), "IDENTIFIER", id);
  containers.Put(row.Get(), "NAME", model.GetName());
  containers.Put(row.Get(), "STORPROC", storedProcedures);
  if (generateRi) containers.Put(row.Get(), "GEN_RI", "T");
  if (withLocations) {
    containers.Put(row.Get(), "LOCATION", model.GetSetting("LOCATION"));
    containers.Put(row.Get(), "PHLOCATION", model.GetSetting("LOCATIONPH"));
    containers.Put(row.Get(), "LOCATIONDB", model.GetSetting("LOCATIONDB"));
    containers.Put(row.Get(), "NOTES", model.GetSetting("NOTES"));
  }
  row->Flush();
  containers.Flush();
  last_error().Take();
  // The new identifier is stored as the default only after the row is written, and both settings
  // get the same number.
  const tString idText(static_cast<long>(id));
  model.PutSetting("I_DBCDEF", idText);
  model.PutSetting("I_VIEWSDBC", idText);
}

tTmpStr default_stored_procedures(tDataModel& model) {
  return tString(folder_of(model)).WithBackslash().Concat(model.GetName()).Concat(".PRG");
}

void step_x55(tDataModel& model) {
  if (is_vfp(model)) {
    if (tEntitiesDescr* entities = model.GetEntitiesDescr()) entities->FillVfpTitles();
  }
  // Trigger and procedure templates were referred to by their former USER numbers.
  if (auto* relations = static_cast<tRelationsDescr*>(model.GetRelationsDescr()))
    relations->ConvertRiTemplateIds();
  if (auto* procedures = static_cast<tProceduresDescr*>(model.GetProceduresDescr())) {
    procedures->NumberNewProcedures();
    procedures->RemapTemplateIds();
  }
  last_error().Take();
}

void step_x6(tDataModel& model) {
  if (!is_vfp(model)) return;
  model.PutSetting("UPD_VIEWS", "F");
  tRows containers(model, kTableContainers);
  // Only a model whose container table is open and empty gets a container here, so existing ones
  // are neither doubled nor replaced as default.
  if (!containers.IsOpen() || containers.Count() > 0) return;
  // The referential-integrity code of an older install, when its file is still there.
  tString found;
  tString lastOld;
  tRows scripts(model, kTableScripts);
  // The scripts are only read, so the visitor returns false on each path. Rows whose script file
  // does not exist are passed over.
  scripts.ForEach([&](tDescriptor* row) {
    const tString title = scripts.Text(row, "TITLE");
    const tString script = scripts.Text(row, "SCRIPT");
    if (script.IsEmpty() || !tFileName(script).FileExists()) return false;
    // The first "VFP 5/6 RI Code" file wins, while for "VFP 3 RI Code" the last one is kept and
    // used only if no 5/6 file was found. With rows VFP 3 = a.prg, VFP 5/6 = b.prg, VFP 5/6 =
    // c.prg, the result is b.prg.
    if (found.IsEmpty() && title == tStr("VFP 5/6 RI Code")) found = script;
    if (title == tStr("VFP 3 RI Code")) lastOld = script;
    return false;
  });
  if (found.IsEmpty()) found = lastOld;
  if (found.IsEmpty()) {
    // Without such a file the container points at the model's own .PRG name and GEN_RI is not set;
    // with one, GEN_RI becomes "T".
    append_container(model, default_stored_procedures(model), false, true);
  } else {
    append_container(model, found, true, true);
  }
}

void step_x61(tDataModel& model) {
  tRows views(model, kTableViews, "DDLVWID");
  int32_t number = 0;
  // Numbers the views 1, 2, 3 and so on in DDLVWID order, overwriting whatever NUMBER held.
  views.ForEach([&](tDescriptor* row) {
    views.PutNumber(row, "NUMBER", ++number);
    return true;
  });
}

void step_x7(tDataModel& model) {
  if (!is_vfp(model)) return;
  tRows relations(model, kTableRelations);
  relations.ForEach([&](tDescriptor* row) {
    const tString name = relations.Text(row, "NAME");
    // Only blank names and names still containing the placeholder "%d" are replaced. A row with
    // IDENTIFIER 42 and the name "R_%d" becomes "Relation_42", while "Orders" stays.
    if (!name.IsEmpty() && std::strstr(name.Str(), "%d") == nullptr) return false;
    const tString id(static_cast<long>(relations.Number(row, "IDENTIFIER")));
    relations.Put(row, "NAME", tString("Relation_").Concat(id));
    return true;
  });
}

void rename_dbms_of(tDataModel& model, int32_t tableIndex, bool modelDefault) {
  const tString modelDbms = tString(model.GetSetting("DBMS")).Upper();
  tRows rows(model, tableIndex);
  rows.ForEach([&](tDescriptor* row) {
    tString dbms = tString(rows.Text(row, "DBMS")).Upper();
    // With modelDefault, a blank row counts as having the model's DBMS. If that is the old
    // InterBase name, the row receives the new name explicitly; otherwise it stays blank.
    if (modelDefault && dbms.IsEmpty()) dbms = modelDbms;
    if (dbms != tStr(kInterbaseOld)) return false;
    rows.Put(row, "DBMS", kInterbaseNew);
    return true;
  });
}

void rename_archives(tDataModel& model) {
  namespace fs = std::filesystem;
  if (!model.IsWritable()) return;  // the model folder belongs to the lock's holder
  const fs::path folder(resolve_path(tString(folder_of(model)).WithBackslash().Concat(kArchiveFolder).Str()));
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path name = entry.path().filename();
    // The extension is compared without regard to case, so "A.ZIP" is renamed too. An entry
    // already renamed to ".dva" fails this test if the iteration meets it again.
    if (!entry.is_regular_file(error) || !same_name_nocase(name.extension().string(), ".zip")) continue;
    fs::path target = entry.path();
    target.replace_extension(".dva");
    move_file(entry.path().string(), target.string());  // a name that is taken keeps ".zip"
  }
}

void step_x8(tDataModel& model) {
  if (model.GetSetting("MIGRATION") == tStr("N")) model.PutSetting("MIGRATION", "M");
  rename_archives(model);
  tRows relations(model, kTableRelations);
  // Collected over all relationships, since the choice between the two settings below is made once
  // for the whole model.
  bool refersToTemplate = false;
  relations.ForEach([&](tDescriptor* row) {
    relations.Put(row, "DECL_UPD", "Y");
    relations.Put(row, "DECL_DEL", "Y");
    for (const char* field : {"I_DELETE", "I_UPDATE_P", "I_UPDATE_C", "I_INSERT"}) {
      // One template number of 1 or more in any of the four columns is enough; 0, also read for a
      // missing column, means no template.
      if (relations.Number(row, field) >= 1) {
        refersToTemplate = true;
        break;
      }
    }
    return true;
  });
  // When both settings are on, one is switched off: FRGN_CODE if some relationship refers to a
  // template, otherwise TRIG_CODE. If I_DELETE is 12 in a single row, TRIG_CODE stays "T" and
  // FRGN_CODE becomes "F".
  if (model.GetSetting("FRGN_CODE") == tStr("T") && model.GetSetting("TRIG_CODE") == tStr("T")) {
    model.PutSetting(refersToTemplate ? "FRGN_CODE" : "TRIG_CODE", "F");
  }
}

}  // namespace

std::vector<std::string> upgrade_steps_for(const tStr& version) {
  std::vector<std::string> steps;
  for (const char* const* step = kUpgradeSteps; *step != nullptr; ++step) {
    // The comparison is plain text order and excludes the version itself: "X61" gives X7, X71, X72
    // and X8, and "X8" gives none. An empty version sorts before every name and gets all steps.
    if (std::strcmp(version.Str(), *step) < 0) steps.emplace_back(*step);
  }
  return steps;
}

std::vector<std::string> upgrade_dictionary(tDataModel& model, const tStr& version) {
  const std::vector<std::string> steps = upgrade_steps_for(version);
  for (const std::string& step : steps) {
    if (step == "X55") step_x55(model);
    if (step == "X6") step_x6(model);
    if (step == "X61") step_x61(model);
    if (step == "X7") step_x7(model);
    if (step == "X71") rename_dbms_of(model, kTableDomains, false);
    if (step == "X72") rename_dbms_of(model, kTableEntities, true);
    if (step == "X8") step_x8(model);
  }
  // Lists the steps that were run, not their success.
  return steps;
}

bool convert_foxpro_model(tDataModel& model) {
  // Read before put_dbms_name changes the setting, because the old name is still needed for the
  // tables below.
  const tString dbms = model.GetSetting("DBMS");
  if (dbms != tStr(tResStr(IDS_DBMS_FOXPRO))) return false;
  put_dbms_name(model, vfp_name());
  tRows entities(model, kTableEntities);
  entities.ForEach([&](tDescriptor* row) {
    // Tables without a DBMS of their own get the former model name written in, so the model's
    // change to VFP does not alter them.
    if (!entities.Text(row, "DBMS").IsEmpty()) return false;
    entities.Put(row, "DBMS", dbms);
    return true;
  });
  return true;
}

bool convert_interbase_model(tDataModel& model) {
  if (model.GetSetting("DBMS") != tStr(kInterbaseOld)) return false;
  put_dbms_name(model, kInterbaseNew);
  tGlobals* globals = program_globals();
  tOpenModels* listAgent = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  tDataModelList* list = listAgent != nullptr ? listAgent->GetModelList() : nullptr;
  // The model list's row is changed only when this program may write the model; the setting itself
  // has been changed by then in either case.
  if (list != nullptr && list->Catalog() != nullptr && model.IsWritable()) {
    const int32_t record = list->FindModel(model.GetName());
    if (record > 0) {
      tRef<tDescriptor> row(list->Catalog()->GetItem(record));
      if (row) {
        row->PutField(kInterbaseNew, list->Catalog()->FieldNumber("DBMS"));
        row->Flush();
      }
      list->Catalog()->Flush();
    }
    last_error().Take();
  }
  return true;
}

// Does not look for an existing container: each successful call appends one and makes it the
// default.
void add_default_container(tDataModel& model) {
  append_container(model, default_stored_procedures(model), false, false);
  if (auto* containers = static_cast<tDbcsDescr*>(model.GetDbcsDescr())) containers->EnsureFreeTables(false);
  last_error().Take();
}

bool run_model_hook(const tStr& program, const tStr& dataFolder, const tStr& modelName, const char* verb) {
  tString folder(dataFolder);
  // Trailing separators are cut one at a time, so "/data/shop//" becomes "/data/shop"; the length
  // test keeps a lone "/" intact.
  while (folder.Length() > 1 && is_path_separator(folder.Str()[folder.Length() - 1]))
    folder = tString(folder.Left(folder.Length() - 1));
  const std::string path = find_program(program.Str());
  if (path.empty()) return false;
  const std::vector<std::string> arguments = {path, native_path(folder.Str()), modelName.Str(), verb};
  tChildProcess child;
  int error = 0;
  // The hook runs in the data folder, or with an empty working directory when none was given. True
  // means that it was started; its exit code is not seen.
  if (!child.Start(path, arguments, folder.IsEmpty() ? std::string() : resolve_path(folder.Str()), error))
    return false;
  child.Close();  // nobody waits for the hook
  return true;
}
