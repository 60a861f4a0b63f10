/*
 * Reads the model and program folders from the command line, then copies the listed xBase tables
 * through cursors into the report database. A run first creates the link indexes, then takes one
 * table after another: its own indexes, its column list, a transaction, its rows. The report
 * table's columns decide which fields are read, so a field without a column there is not copied.
 * The store reports failure by returning false, which becomes a tRunError here, while the xBase
 * side throws tFoxError; run_jet_export turns both into the result's error.
 */
#include "programs/dictjet/jet_export.h"

#include "platform/os/path.h"
#include "platform/text/text_case.h"
#include "programs/dictjet/fox_table.h"
#include "programs/dictjet/jet_store.h"

namespace {

struct tCopiedTable {
  const char* name;
  bool identifierIndex;
  bool entityIndex;
  const char* keyColumn;  // "" for none
};

// The order of the copy and the indexes each table gets; DDDEFDOM comes from the program folder.
constexpr tCopiedTable kModelTables[] = {
    {"DDGLB", false, false, ""},        {"DDENT", true, false, "name"},   {"DDFLD", true, true, ""},
    {"DDIDX", true, true, ""},          {"DDREL", true, false, ""},       {"DDFK", false, false, ""},
    {"DDAK", true, true, ""},           {"DDTRG", true, true, ""},        {"DDTSP", true, false, "name"},
    {"DDCHK", true, false, "name"},     {"DDDOM", true, false, "d_name"}, {"DDCNT", true, true, ""},
    {"DDCON", true, false, "con_name"}, {"DDPRC", true, false, "name"},   {"DDVEW", true, false, "v_name"},
    {"DDSEQ", true, false, "name"},     {"DDOTP", true, false, "name"},   {"DDOTL", true, false, ""}};
constexpr tCopiedTable kDefaultDomains = {"DDDEFDOM", true, false, ""};

struct tLinkIndex {
  const char* table;
  const char* name;
  std::vector<std::string> columns;
};
// These numbers share one set of names with the indexes copy_table makes. CreateIndex skips a name
// that already exists, so a DDREL entry given a keyColumn would find "DDREL_2" taken and get no
// index for it.
const tLinkIndex kLinkIndexes[] = {{"DDREL", "2", {"i_parent", "name"}}, {"DDREL", "3", {"i_child", "name"}},
                                   {"DDREL", "4", {"i_subcat"}},         {"DDFK", "2", {"i_parent"}},
                                   {"DDFK", "3", {"i_field"}},           {"DDFK", "4", {"i_relation"}},
                                   {"DDOTL", "2", {"i_object", "name"}}};

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Thrown for an error that ends the run.
struct tRunError {
  int32_t number;
  std::string description;
};

// Copies the store's error text into the exception, so a later store call such as Rollback cannot
// change what is reported.
void check(tJetStore& store, bool done) {
  if (!done) throw tRunError{1, store.Error()};
}

void copy_rows(const char* name, tFoxTable& table, const std::vector<tJetStore::tColumn>& columns,
               tJetStore& store, tJetProgress& progress, tJetExportResult& result, int64_t count,
               int64_t& done);

void copy_table(const tCopiedTable& copied, tFoxDatabase& database, tJetStore& store, tJetProgress& progress,
                tJetExportResult& result) {
  if (copied.identifierIndex) check(store, store.CreateIndex(copied.name, "1", {"identifier"}));
  if (copied.entityIndex) check(store, store.CreateIndex(copied.name, "2", {"i_entity", "name"}));
  // DDENT has no entity index, so its name index becomes "DDENT_2"; beside an entity index, which
  // holds "2", the key column gets "3".
  if (*copied.keyColumn)
    check(store, store.CreateIndex(copied.name, copied.entityIndex ? "3" : "2", {copied.keyColumn}));
  progress.Caption(std::string("Copying Table ") + copied.name);
  std::unique_ptr<tFoxTable> table = database.OpenTable(copied.name);
  const int64_t count = table->RecordCount();
  std::vector<tJetStore::tColumn> columns;
  check(store, store.Columns(copied.name, columns));
  check(store, store.Begin());
  // Counted up by copy_rows, but added to result.rows only after the commit, so a table that was
  // rolled back adds nothing to the total.
  int64_t done = 0;
  try {
    copy_rows(copied.name, *table, columns, store, progress, result, count, done);
  } catch (...) {
    store.Rollback();
    throw;
  }
  check(store, store.Commit());
  result.rows += done;
}

void copy_rows(const char* name, tFoxTable& table, const std::vector<tJetStore::tColumn>& columns,
               tJetStore& store, tJetProgress& progress, tJetExportResult& result, int64_t count,
               int64_t& done) {
  std::vector<std::string> values;
  std::vector<size_t> refused;
  for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
    ++done;
    // The count includes records marked deleted, which the cursor skips: with 10 records, 2 of
    // them deleted, the bar ends at 80.
    progress.Percent(count > 0 ? static_cast<float>(done) / static_cast<float>(count) * 100.0f : 100.0f);
    values.clear();
    // AppendRow pairs texts and columns by position, so each column adds exactly one text, even
    // for a field the xBase table lacks. That one reads as "" and is refused by an INTEGER column.
    for (const tJetStore::tColumn& column : columns)
      values.push_back(fox_value_text(table.Field(column.name)));
    if (!store.AppendRow(name, columns, values, refused)) throw tRunError{2, store.Error()};
    // A refusal is not a failure: the row is already added with NULL in these columns, and the
    // copy goes on.
    for (const size_t index : refused) {
      result.refusals.push_back(std::string(name) + ":" + columns[index].name + " record " +
                                std::to_string(table.RecordNumber()) + ": \"" + values[index] +
                                "\" is not a whole number");
    }
  }
}

}  // namespace

bool parse_jet_command_line(const std::vector<std::string>& arguments, tJetExportFolders& folders) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + argument;
  // Only the search uses the upper-cased copy; the values are cut from line at the positions
  // found, so both must have the same length.
  const std::string upper = text_upper(line);
  const size_t model = upper.find("/T=");
  const size_t program = upper.find("/X=");
  if (line.empty() || model == std::string::npos || program == std::string::npos) return false;
  // For "/T=C:\m /X=C:\p" the markers are at 0 and 8: the model folder is the 5 characters from 3,
  // trimmed to "C:\m", and the program folder runs from 11 to the end.
  auto value = [&](size_t start, size_t other) {
    const size_t from = start + 3;
    return trim(line.substr(from, other > start ? other - from : std::string::npos));
  };
  folders.modelFolder = value(model, program);
  folders.programFolder = value(program, model);
  // Callers such as main put their own separator after the model folder, so one at its end is
  // dropped.
  if (!folders.modelFolder.empty() &&
      (folders.modelFolder.back() == '\\' || folders.modelFolder.back() == '/')) {
    folders.modelFolder.pop_back();
  }
  if (folders.programFolder.empty() ||
      (folders.programFolder.back() != '\\' && folders.programFolder.back() != '/')) {
    folders.programFolder += '\\';
  }
  return true;
}

bool run_jet_export(const tJetExportFolders& folders, tJetProgress& progress, tJetExportResult& result) {
  try {
    tFoxDatabase database;
    database.SetPath(folders.modelFolder);
    tJetStore store;
    check(store, store.Open(resolve_path(database.Path() + kReportDatabaseName)));
    for (const tLinkIndex& index : kLinkIndexes)
      check(store, store.CreateIndex(index.table, index.name, index.columns));
    for (const tCopiedTable& table : kModelTables) copy_table(table, database, store, progress, result);
    // OpenTable looks in the current folder, so the path may change only after the last model
    // table is copied.
    database.SetPath(folders.programFolder);
    copy_table(kDefaultDomains, database, store, progress, result);
    return true;
  } catch (const tFoxError& error) {
    // The xBase numbers 8001 and 8002 stay distinct from this side's 1 (opening, indexes, columns,
    // transaction) and 2 (adding a row).
    result.errorNumber = error.number;
    result.error = error.what();
  } catch (const tRunError& error) {
    result.errorNumber = error.number;
    result.error = error.description;
  }
  return false;
}
