// dalvo_build_report_database: the empty report database the report export fills, built from the
// meta dictionary sources: one SQLite table per copied dictionary table (the default domains with
// DDDOM's layout), columns named as the xBase fields, TEXT for C, M and D, INTEGER for N, F and L.
// Run by the build: dalvo_build_report_database OUTPUT.db DDM.tbl DDMIDX.tbl

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/builder/table_builder.h"

namespace {

// The tables the export copies, with the dictionary table whose layout each has.
const std::pair<const char*, const char*> kReportTables[] = {
    {"DDGLB", "DDGLB"}, {"DDENT", "DDENT"}, {"DDFLD", "DDFLD"}, {"DDIDX", "DDIDX"},   {"DDREL", "DDREL"},
    {"DDFK", "DDFK"},   {"DDAK", "DDAK"},   {"DDTRG", "DDTRG"}, {"DDTSP", "DDTSP"},   {"DDCHK", "DDCHK"},
    {"DDDOM", "DDDOM"}, {"DDCNT", "DDCNT"}, {"DDCON", "DDCON"}, {"DDPRC", "DDPRC"},   {"DDVEW", "DDVEW"},
    {"DDSEQ", "DDSEQ"}, {"DDOTP", "DDOTP"}, {"DDOTL", "DDOTL"}, {"DDDEFDOM", "DDDOM"}};

std::string quoted(const std::string& name) {
  std::string text = "\"";
  for (const char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT.db DDM.tbl DDMIDX.tbl\n", argv[0]);
    return 2;
  }
  tTableSource ddm;
  tTableSource ddmidx;
  tSourceError error;
  if (!read_table_source_file(argv[2], ddm, error) || !read_table_source_file(argv[3], ddmidx, error)) {
    std::fprintf(stderr, "%s\n", error.Text().c_str());
    return 1;
  }
  std::string sql = "BEGIN;\n";
  for (const auto& [table, layout] : kReportTables) {
    std::vector<tSourceField> fields;
    std::vector<tSourceTag> tags;
    if (!meta_layout_of(ddm, ddmidx, layout, fields, tags, error)) {
      std::fprintf(stderr, "%s\n", error.Text().c_str());
      return 1;
    }
    std::string columns;
    for (const tSourceField& field : fields) {
      const bool integer = field.type == 'N' || field.type == 'F' || field.type == 'L';
      columns += (columns.empty() ? "" : ", ") + quoted(field.name) + (integer ? " INTEGER" : " TEXT");
    }
    sql += "CREATE TABLE " + quoted(table) + " (" + columns + ");\n";
  }
  sql += "COMMIT;\n";
  const std::string output = argv[1];
  std::remove(output.c_str());
  sqlite3* db = nullptr;
  char* message = nullptr;
  const bool built = sqlite3_open(output.c_str(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!built) std::fprintf(stderr, "%s: %s\n", output.c_str(), message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  sqlite3_close(db);
  return built ? 0 : 1;
}
