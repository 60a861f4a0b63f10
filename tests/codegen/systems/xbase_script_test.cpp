// The xBase systems' scripts (VFP, FOXPRO, DBASE, DBASE III, CLIPPER) on the reference model:
// programs of each system's own language, kept as golden files beside the tests. The tables that
// VFP and FoxPro make with CREATE TABLE are made again by an outside xBase engine (DBD::XBase,
// Debian's libdbd-xbase-perl) and read back with dbfread (python3-dbfread) and pgdbf: their
// fields must have the model's names, types and widths. The engine takes a subset of the
// statement; the test adapts what it feeds it (never the script) and names each adaptation.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/dbms_descr.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/codegen/systems/golden.h"

namespace xbase_script_test {

namespace {

using namespace server_model;

// A system, its golden folder and the shortest of its name lengths.
struct tXbaseSystem {
  const char* dbms;
  const char* folder;
  bool sqlCreate;  // makes its tables with CREATE TABLE
};

const tXbaseSystem kXbaseSystems[] = {
    {"VFP", "vfp", true},           {"FOXPRO", "foxpro", true},    {"DBASE", "dbase", false},
    {"DBASE III", "dbase3", false}, {"CLIPPER", "clipper", false},
};

// The golden folder as an absolute path, taken before a test run makes the program folder
// current (__FILE__ is relative to the build folder).
const std::filesystem::path kGoldenFolder = std::filesystem::absolute(golden::folder());

// The golden file of a system's script (an absolute path, which golden::matches takes as it is).
std::string golden_file(const char* system, const std::string& name) {
  return (kGoldenFolder / system / name).string();
}

std::string upper(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

// Runs a command line of the test's own (paths of the test folder); its output, and whether it
// ended with 0.
bool run_command(const std::string& command, std::string& output) {
  const std::string outFile =
      (std::filesystem::temp_directory_path() / ("dalvo_xbase_command_" + std::to_string(getpid()) + ".out"))
          .string();
  const int status = std::system((command + " > '" + outFile + "' 2>&1").c_str());
  std::ifstream in(outFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  output = text.str();
  return status == 0;
}

bool have_outside_tools(std::string& missing) {
  std::string output;
  if (!run_command("perl -MDBD::XBase -e 1", output)) missing += " libdbd-xbase-perl";
  if (!run_command("/usr/bin/python3 -c 'import dbfread'", output)) missing += " python3-dbfread";
  if (!run_command("pgdbf -h", output) && output.find("PgDBF") == std::string::npos) missing += " pgdbf";
  return missing.empty();
}

// The CREATE TABLE statements of a program, continuation lines (" ;" at the end) joined.
std::vector<std::string> create_statements(const std::string& script) {
  std::vector<std::string> statements;
  std::istringstream lines(golden::with_lf(script));
  std::string line, pending;
  while (std::getline(lines, line)) {
    const bool continued = line.size() >= 2 && line.compare(line.size() - 2, 2, " ;") == 0;
    pending += continued ? line.substr(0, line.size() - 2) + " " : line;
    if (continued) continue;
    if (pending.rfind("CREATE TABLE ", 0) == 0)
      statements.push_back(std::regex_replace(pending, std::regex(" +"), " "));
    pending.clear();
  }
  return statements;
}

// The items of a parenthesised list, split at its top-level commas.
std::vector<std::string> top_level_items(const std::string& list) {
  std::vector<std::string> items;
  int depth = 0;
  std::string item;
  for (const char character : list) {
    if (character == '(') ++depth;
    if (character == ')') --depth;
    if (character == ',' && depth == 0) {
      items.push_back(trimmed(item));
      item.clear();
      continue;
    }
    item += character;
  }
  if (!trimmed(item).empty()) items.push_back(trimmed(item));
  return items;
}

// A CREATE TABLE of the script as DBD::XBase takes it. What it cannot take is adapted and named in
// `adapted` (once per kind): the FREE clause, NULL, DEFAULT, CHECK, the table's keys (they are tags,
// which DBD::XBase does not make) and the field types it lacks.
std::string for_dbd_xbase(const std::string& statement, std::set<std::string>& adapted) {
  std::smatch head;
  if (!std::regex_match(statement, head, std::regex(R"(CREATE TABLE (\w+)( FREE)? \((.*)\) *)"))) {
    ADD_FAILURE() << "not a CREATE TABLE of fields: " << statement;
    return "";
  }
  if (head[2].matched) adapted.insert("FREE (a table outside a database container)");
  struct tTypeMap {
    const char* pattern;
    const char* replacement;
    const char* note;  // why, when the engine makes another type
  };
  const tTypeMap types[] = {
      {R"(^C\((\d+)\)$)", "char($1)", nullptr},
      {R"(^V\((\d+)\)$)", "varchar($1)", "V (varchar) made as C"},
      {R"(^N\((\d+),(\d+)\)$)", "numeric($1,$2)", nullptr},
      {R"(^F\((\d+),(\d+)\)$)", "float($1,$2)", nullptr},
      {R"(^B\((\d+)\)$)", "float(20,$1)", "B (double) made as F(20)"},
      {R"(^D$)", "date", nullptr},
      {R"(^T$)", "datetime", nullptr},
      {R"(^L$)", "boolean", nullptr},
      {R"(^M$)", "memo", nullptr},
      {R"(^G$)", "blob", "G (general) made as M"},
      {R"(^I$)", "integer", "I (integer) made as N(8)"},
      {R"(^Y$)", "money", nullptr},
  };
  std::vector<std::string> columns;
  for (std::string item : top_level_items(head[3].str())) {
    if (std::regex_search(item, std::regex("^(PRIMARY KEY|UNIQUE|FOREIGN KEY|CHECK) "))) {
      adapted.insert("the table's keys (" + item.substr(0, item.find(' ', 8)) + " ... TAG)");
      continue;
    }
    std::smatch parts;
    if (!std::regex_match(item, parts,
                          std::regex(R"((\w+) (\S+)( NOT NULL| NULL)?( CHECK .*?)?( DEFAULT .*)?)"))) {
      ADD_FAILURE() << "a field definition the test does not read: " << item;
      continue;
    }
    std::string type;
    for (const tTypeMap& map : types) {
      const std::regex pattern(map.pattern);
      if (!std::regex_match(parts[2].str(), pattern)) continue;
      type = std::regex_replace(parts[2].str(), pattern, map.replacement);
      if (map.note != nullptr) adapted.insert(map.note);
    }
    if (type.empty()) {
      ADD_FAILURE() << "a field type the test cannot feed: " << item;
      continue;
    }
    std::string column = parts[1].str() + " " + type;
    if (parts[3].str() == " NOT NULL") column += " not null";
    if (parts[3].str() == " NULL") adapted.insert("NULL");
    if (parts[4].matched) adapted.insert("CHECK");
    if (parts[5].matched) adapted.insert("DEFAULT");
    columns.push_back(column);
  }
  return "CREATE TABLE " + head[1].str() + " (" + [&] {
    std::string joined;
    for (const std::string& column : columns) joined += (joined.empty() ? "" : ", ") + column;
    return joined;
  }() + ")";
}

// One field of a made table as a reader gives it.
struct tDbfField {
  std::string name;
  char type = ' ';
  int length = 0;
  int decimals = 0;
};

// What a table's field must be once it is made: the model's name, and the type letter, length and
// decimals of the base type (fixed widths where the type has one). Made through CREATE TABLE
// (sql), the types DBD::XBase lacks come out as the type it makes instead.
tDbfField expected_field(const tModelColumn& column, bool sql) {
  const std::string word = upper(column.typeName.substr(0, column.typeName.find('(')));
  const std::map<std::string, tDbfField> fixed = {
      {"DATE", {"", 'D', 8, 0}},     {"DATETIME", {"", 'T', 8, 0}},
      {"LOGICAL", {"", 'L', 1, 0}},  {"MEMO", {"", 'M', 10, 0}},
      {"GENERAL", {"", 'M', 10, 0}}, {"OLE", {"", 'G', 10, 0}},
      {"BINARY", {"", 'B', 10, 0}},  {"INTEGER", {"", 'N', 8, 0}},
      {"CURRENCY", {"", 'Y', 8, 4}}, {"DOUBLE", {"", 'F', 20, column.decimals}},
  };
  tDbfField field;
  const auto found = fixed.find(word);
  if (found != fixed.end()) field = found->second;
  if (word == "GENERAL" && !sql) field = {"", 'G', 10, 0};
  if (word == "CHARACTER" || word == "VARCHAR") field = {"", 'C', column.length, 0};
  if (word == "NUMERIC") field = {"", 'N', column.length, column.decimals};
  if (word == "FLOAT") field = {"", 'F', column.length, column.decimals};
  field.name = upper(column.name);
  return field;
}

// The structures a dBASE or Clipper program gives its tables, by table: the records it writes
// into the structure-extended file before CREATE ... FROM, or the array of DBCREATE().
std::map<std::string, std::vector<tDbfField>> program_structures(const std::string& script) {
  std::map<std::string, std::vector<tDbfField>> tables;
  const std::regex extended(
      R"re(REPLACE FIELD_NAME WITH "(\w+)", FIELD_TYPE WITH "(\w)", FIELD_LEN WITH (\d+), FIELD_DEC WITH (\d+))re");
  const std::regex created(R"(CREATE (\w+) FROM DVSTRUCT)");
  const std::regex dbcreate(R"re(DBCREATE\("(\w+)", \{ ;)re");
  const std::regex item(R"re(\{"(\w+)", "(\w)", (\d+), (\d+)\})re");
  std::istringstream lines(golden::with_lf(script));
  std::vector<tDbfField> pending;
  std::string table;
  for (std::string line; std::getline(lines, line);) {
    std::smatch parts;
    if (std::regex_search(line, parts, extended) ||
        (!table.empty() && std::regex_search(line, parts, item))) {
      pending.push_back({parts[1], parts[2].str()[0], std::stoi(parts[3]), std::stoi(parts[4])});
    } else if (std::regex_search(line, parts, created)) {
      tables[parts[1]] = pending;
      pending.clear();
    } else if (std::regex_search(line, parts, dbcreate)) {
      table = parts[1];
      pending.clear();
    }
    if (!table.empty() && line.find("})") != std::string::npos) {
      tables[table] = pending;
      pending.clear();
      table.clear();
    }
  }
  return tables;
}

class XbaseScriptTest : public tReferenceModelTest {
 public:
  // For the cases' changes to a model.
  using tServerModelTest::Index;
  using tServerModelTest::Put;
  tDataModel* Model() { return model.Get(); }

 protected:
  // The reference model reduced as the system holds it: plain names of its length.
  void BuildFor(const tXbaseSystem& system) {
    tReferenceOptions reduced;
    reduced.plainNames = true;
    reduced.objects = true;
    BuildReference(std::string("Ref_") + system.folder, system.dbms, reduced);
    if (HasFatalFailure()) return;
    reduced.nameLength = system_name_length(model.Get(), system.dbms);
    entities.clear();
    relations.clear();
    BuildReference(std::string("Ref_") + system.folder, system.dbms, reduced);
  }
  // The messages-window lines since the last run started.
  std::vector<std::string> Messages(std::size_t from) {
    std::vector<std::string> lines;
    for (std::size_t at = from; at < host.calls.size(); ++at)
      if (host.calls[at].rfind("message:", 0) == 0) lines.push_back(host.calls[at].substr(8));
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

// Every system writes the reference model: the create script, the drop-and-create script and the
// lines of the messages window (what the system cannot keep) match the golden files, and the
// runs end with the generator's question. The program text follows the systems' documented
// commands: CREATE TABLE (VFP, FoxPro), DBCREATE() (Clipper 5), CREATE ... FROM a
// structure-extended file (dBASE), INDEX ON ... TAG / TO, VFP's PRIMARY KEY and CANDIDATE tags,
// persistent relations and RI triggers.
TEST_F(XbaseScriptTest, EverySystemWritesTheReferenceModel) {
  for (const tXbaseSystem& system : kXbaseSystems) {
    SCOPED_TRACE(system.dbms);
    BuildFor(system);
    if (HasFatalFailure()) return;
    struct tRun {
      const char* name;
      int32_t action;
    };
    for (const tRun run : {tRun{"create.prg", kCrDBCreate}, tRun{"drop_create.prg", kCrDBDropCreate}}) {
      SCOPED_TRACE(run.name);
      scriptHost.asked.clear();
      const std::size_t from = host.calls.size();
      std::string error;
      const std::string script =
          run.action == kCrDBCreate ? CreateScript(run.name, error) : Script(run.name, run.action, error);
      ASSERT_EQ(error, "");
      ASSERT_EQ(scriptHost.asked.size(), 1u);
      EXPECT_NE(scriptHost.asked[0].find("Script "), std::string::npos) << scriptHost.asked[0];
      EXPECT_TRUE(golden::matches(golden_file(system.folder, run.name), script));
      const std::string messages = Joined(Messages(from));
      EXPECT_TRUE(golden::matches(golden_file(system.folder, std::string(run.name) + ".messages"), messages));
      // Every line of the program ends with CR LF, and no line holds a control character.
      EXPECT_EQ(script.find_first_of("\t\f\v\x1b"), std::string::npos);
      for (std::size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && script[at - 1] == '\r') << "a line without CR at " << at;
    }
  }
}

// The tables of every script made by an outside xBase engine and read back by dbfread and pgdbf:
// one table per entity, each with the entity's fields in their order, with their names, types,
// widths and decimals. VFP and FoxPro make them with CREATE TABLE, which DBD::XBase runs; dBASE
// and Clipper write the structures of their tables as program data (the structure-extended
// records, the DBCREATE() array), which XBase.pm's create takes as they stand.
TEST_F(XbaseScriptTest, TheCreatedTablesHoldTheModelsFields) {
  std::string missing;
  if (!have_outside_tools(missing)) GTEST_SKIP() << "outside xBase tools missing:" << missing;
  for (const tXbaseSystem& system : kXbaseSystems) {
    SCOPED_TRACE(system.dbms);
    BuildFor(system);
    if (HasFatalFailure()) return;
    std::string error;
    const std::string script = CreateScript("create.prg", error);
    ASSERT_EQ(error, "");
    const std::vector<tModelTable> tables = ModelTables();
    const std::filesystem::path folder = temp / (std::string("dbf_") + system.folder);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string output;
    if (system.sqlCreate) {
      // Fed one statement a line to DBD::XBase.
      const std::vector<std::string> statements = create_statements(script);
      ASSERT_EQ(statements.size(), tables.size()) << script;
      std::set<std::string> adapted;
      {
        std::ofstream feed(folder / "statements.txt", std::ios::binary);
        for (const std::string& statement : statements) feed << for_dbd_xbase(statement, adapted) << "\n";
        std::ofstream(folder / "feed.pl", std::ios::binary)
            << "use DBI;\nmy $dbh = DBI->connect('DBI:XBase:' . $ARGV[0], undef, undef, {RaiseError => 0, "
               "PrintError => 0}) or die $DBI::errstr;\nopen(my $in, '<', $ARGV[1]) or die;\nmy $failed = "
               "0;\n"
               "while (my $line = <$in>) { chomp $line; next if $line eq '';\n"
               "  if ($dbh->do($line)) { print \"OK\\n\"; } else { print \"FAIL \", $dbh->errstr, \": "
               "$line\\n\"; "
               "$failed = 1; } }\nexit $failed;\n";
      }
      EXPECT_TRUE(run_command("perl '" + (folder / "feed.pl").string() + "' '" + folder.string() + "' '" +
                                  (folder / "statements.txt").string() + "'",
                              output))
          << output;
      // What the engine could not take, as the test adapted it.
      const std::set<std::string> expectedAdaptations =
          std::string(system.dbms) == "VFP" ? std::set<std::string>{"CHECK",
                                                                    "DEFAULT",
                                                                    "NULL",
                                                                    "the table's keys (PRIMARY KEY ... TAG)",
                                                                    "G (general) made as M",
                                                                    "I (integer) made as N(8)",
                                                                    "B (double) made as F(20)"}
                                            : std::set<std::string>{"G (general) made as M"};
      EXPECT_EQ(adapted, expectedAdaptations);
    } else {
      // The program's structures, made by XBase.pm as they stand.
      const std::map<std::string, std::vector<tDbfField>> structures = program_structures(script);
      ASSERT_EQ(structures.size(), tables.size()) << script;
      {
        std::ofstream feed(folder / "structures.txt", std::ios::binary);
        for (const auto& [table, fields] : structures)
          for (const tDbfField& field : fields)
            feed << table << "\t" << field.name << "\t" << field.type << "\t" << field.length << "\t"
                 << field.decimals << "\n";
        std::ofstream(folder / "feed.pl", std::ios::binary)
            << "use XBase;\nmy (%names, %types, %lengths, %decimals, @order);\nopen(my $in, '<', $ARGV[1]) "
               "or die;\n"
               "while (my $line = <$in>) { chomp $line; my ($t, $n, $y, $l, $d) = split /\\t/, $line;\n"
               "  push @order, $t unless exists $names{$t}; push @{$names{$t}}, $n; push @{$types{$t}}, $y;\n"
               "  push @{$lengths{$t}}, $l; push @{$decimals{$t}}, $d; }\nmy $failed = 0;\n"
               "for my $t (@order) { my $table = XBase->create(name => \"$ARGV[0]/$t.dbf\", field_names => "
               "$names{$t},\n"
               "  field_types => $types{$t}, field_lengths => $lengths{$t}, field_decimals => "
               "$decimals{$t});\n"
               "  if ($table) { $table->close; print \"OK $t\\n\"; } else { print \"FAIL $t: \", "
               "XBase->errstr, \"\\n\"; "
               "$failed = 1; } }\nexit $failed;\n";
      }
      EXPECT_TRUE(run_command("perl '" + (folder / "feed.pl").string() + "' '" + folder.string() + "' '" +
                                  (folder / "structures.txt").string() + "'",
                              output))
          << output;
    }
    std::ofstream(folder / "read.py", std::ios::binary)
        << "import sys, glob, os, dbfread\nfor path in sorted(glob.glob(os.path.join(sys.argv[1], "
           "'*.dbf'))):\n"
           "    table = dbfread.DBF(path, load=False)\n    for field in table.fields:\n"
           "        print('%s|%s|%s|%d|%d' % (os.path.basename(path)[:-4].upper(), field.name, field.type,"
           " field.length, field.decimal_count))\n";
    ASSERT_TRUE(run_command(
        "/usr/bin/python3 '" + (folder / "read.py").string() + "' '" + folder.string() + "'", output))
        << output;
    std::map<std::string, std::vector<tDbfField>> read;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      std::smatch parts;
      ASSERT_TRUE(std::regex_match(line, parts, std::regex(R"((\w+)\|(\w+)\|(.)\|(\d+)\|(\d+))"))) << line;
      read[parts[1]].push_back({parts[2], parts[3].str()[0], std::stoi(parts[4]), std::stoi(parts[5])});
    }
    ASSERT_EQ(read.size(), tables.size()) << output;
    for (const tModelTable& table : tables) {
      SCOPED_TRACE(table.name);
      const auto found = read.find(upper(table.name));
      ASSERT_NE(found, read.end()) << output;
      ASSERT_EQ(found->second.size(), table.columns.size());
      for (std::size_t at = 0; at < table.columns.size(); ++at) {
        const tDbfField want = expected_field(table.columns[at], system.sqlCreate);
        const tDbfField& got = found->second[at];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.type, want.type) << want.name << " " << table.columns[at].typeName;
        EXPECT_EQ(got.length, want.length) << want.name;
        EXPECT_EQ(got.decimals, want.decimals) << want.name;
      }
      // pgdbf reads the same table: a column per field, each under the field's name.
      std::string converted;
      const std::filesystem::path dbf = folder / (upper(table.name) + ".dbf");
      std::string memo;
      for (const char* extension : {".dbt", ".DBT", ".fpt"})
        if (std::filesystem::exists(folder / (upper(table.name) + extension)))
          memo = " -m '" + (folder / (upper(table.name) + extension)).string() + "'";
      ASSERT_TRUE(run_command("pgdbf -D -P" + memo + " '" + dbf.string() + "'", converted)) << converted;
      std::smatch create;
      ASSERT_TRUE(std::regex_search(converted, create, std::regex(R"(CREATE TABLE \w+ \(([^;]*)\);)")))
          << converted;
      const std::vector<std::string> columns = top_level_items(create[1].str());
      ASSERT_EQ(columns.size(), table.columns.size()) << converted;
      for (std::size_t at = 0; at < columns.size(); ++at) {
        EXPECT_EQ(upper(columns[at].substr(0, columns[at].find(' '))), upper(table.columns[at].name))
            << converted;
        const tDbfField want = expected_field(table.columns[at], system.sqlCreate);
        if (want.type == 'C') {
          EXPECT_EQ(columns[at].substr(columns[at].find(' ') + 1),
                    "VARCHAR(" + std::to_string(want.length) + ")");
        }
      }
    }
  }
}

// What the systems cannot hold is refused with a template error naming it, and model text reaches
// the program only as checked names, rewritten expressions and built strings: a macro "&", a ";"
// or a line break never starts a command of its own. Each case is a small table of one system.
TEST_F(XbaseScriptTest, NamesTypesAndExpressionsAreCheckedAndQuoted) {
  using tChange =
      std::function<void(XbaseScriptTest&, int32_t, int32_t, int32_t)>;  // entity, key, text field
  struct tCase {
    const char* name;
    const char* dbms;
    tChange change;
    const char* error;    // a part of the template error, or null
    const char* written;  // a line of the script, when no error
    const char* message;  // a line of the messages window, or null
  };
  auto index = [](const char* key, const char* condition, bool descending) -> tChange {
    return [=](XbaseScriptTest& test, int32_t entity, int32_t, int32_t text) {
      test.Index(entity, "IX_T", {text}, false);
      tRef<tEntityIndexesDescr> indexes(test.Model()->NewEntityIndexesDescr(entity));
      for (int32_t record = indexes->First(); record > 0; record = indexes->Skip(record, 1)) {
        tRef<tDescriptor> row(indexes->GetItem(record));
        if (trimmed(field_text(row.Get(), "NAME").Str()) != "IX_T") continue;
        if (key != nullptr) {
          EXPECT_TRUE(put_field_text(row.Get(), "INDEX_KEY", key));
        }
        if (condition != nullptr) {
          EXPECT_TRUE(put_field_text(row.Get(), "CONDITION", condition));
        }
        if (descending) {
          EXPECT_TRUE(put_field_text(row.Get(), "DESCENDING", "T"));
        }
        row->Flush();
      }
    };
  };
  auto rename = [](const char* name) -> tChange {
    return [=](XbaseScriptTest& test, int32_t, int32_t, int32_t text) { test.Put(text, "NAME", name); };
  };
  auto width = [](int32_t length, int32_t decimals) -> tChange {
    return [=](XbaseScriptTest& test, int32_t, int32_t key, int32_t) {
      test.Put(key, "LEN", std::to_string(length));
      test.Put(key, "DEC", std::to_string(decimals));
    };
  };
  auto unique = [](XbaseScriptTest& test, int32_t entity, int32_t, int32_t text) {
    test.Index(entity, "UX_T", {text}, true);
  };
  const tCase cases[] = {
      {"a field name longer than 10", "FOXPRO", rename("LONGER_NAME"), "longer than the 10 characters",
       nullptr, nullptr},
      {"a table of a VFP container takes long field names", "VFP", rename("LONGER_NAME"), nullptr,
       "    LONGER_NAME C(20) NULL, ;", nullptr},
      {"a name that is no plain name", "DBASE", rename("MY FIELD"), "is no plain name", nullptr, nullptr},
      {"a name with a line break", "CLIPPER", rename("A\nQUIT"), "holds a control character", nullptr,
       nullptr},
      {"a character field of 300", "VFP",
       [](XbaseScriptTest& test, int32_t, int32_t, int32_t text) { test.Put(text, "LEN", "300"); },
       "is 300 characters wide; VFP takes 1 to 254", nullptr, nullptr},
      {"dBASE III numbers up to 19 digits", "DBASE III", width(20, 0),
       "is 20 digits wide; DBASE III takes 1 to 19", nullptr, nullptr},
      {"decimals without room for the point", "FOXPRO", width(4, 3), "has 3 decimals in a width of 4",
       nullptr, nullptr},
      {"a key with a macro", "VFP", index("NAME+&lcRun", nullptr, false), "holds \"&\"", nullptr, nullptr},
      {"a key with a second command", "DBASE", index("NAME;QUIT", nullptr, false), "holds \";\"", nullptr,
       nullptr},
      {"a key calling a function it may not", "FOXPRO", index("EXECSCRIPT(NAME)", nullptr, false),
       "calls EXECSCRIPT, which is no function", nullptr, nullptr},
      {"a key naming no field of the table", "CLIPPER", index("UPPER(OTHER)", nullptr, false),
       "names OTHER, which is no field of the table", nullptr, nullptr},
      {"a condition leaving a parenthesis open", "VFP", index(nullptr, "(NAME = \"A\"", false),
       "leaves a parenthesis open", nullptr, nullptr},
      {"a key is rewritten from its tokens", "VFP",
       index("upper( name )+str(id,10)", "!deleted() .and. name<>'x'", false), nullptr,
       "INDEX ON UPPER( NAME )+STR(ID,10) TAG IX_T FOR !DELETED() .AND. NAME<>\"x\"", nullptr},
      {"a literal with two kinds of quote and a macro sign", "FOXPRO",
       index("NAME", "NAME <> [a\"b'c]+'&x'", false), nullptr,
       "INDEX ON NAME TAG IX_T FOR NAME <> [a\"b'c]+CHR(38)+\"x\"", nullptr},
      {"dBASE III takes no condition and no descending order", "DBASE III", index(nullptr, "ID > 0", true),
       nullptr, "INDEX ON NAME TO IX_T",
       "IX_T: DBASE III indexes take no condition; the index is made over every row"},
      {"a unique index of dBASE is a regular one", "DBASE", unique, nullptr, "INDEX ON NAME TAG UX_T",
       "UX_T: DBASE indexes cannot refuse a duplicate key (a UNIQUE index hides rows); it is made as a "
       "regular index"},
      {"a VFP unique index is a candidate tag", "VFP", unique, nullptr, "INDEX ON NAME TAG UX_T CANDIDATE",
       nullptr},
      {"a default with every kind of quote and a macro sign", "VFP",
       [](XbaseScriptTest& test, int32_t, int32_t, int32_t text) {
         test.Put(text, "E_DEFAULT", "'A&B \"x\" [y] ''z'''");
       },
       nullptr, "    NAME C(20) NULL DEFAULT \"A\"+CHR(38)+\"B \"+'\"'+\"x\"+'\"'+\" [y] 'z'\", ;", nullptr},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewModel("Check", c.dbms);
    if (HasFatalFailure()) return;
    const int32_t entity = Entity("T");
    const int32_t key = Field(entity, "ID", Types().decimal, 10);
    Key(entity, key);
    const int32_t text = Field(entity, "NAME", Types().varchar, 20);
    c.change(*this, entity, key, text);
    if (HasFatalFailure()) return;
    const std::size_t from = host.calls.size();
    std::string error;
    const std::string script = CreateScript("check.prg", error);
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error << "\n" << script;
      continue;
    }
    ASSERT_EQ(error, "");
    EXPECT_NE(golden::with_lf(script).find(std::string("\n") + c.written + "\n"), std::string::npos)
        << script;
    if (c.message != nullptr) {
      const std::vector<std::string> messages = Messages(from);
      EXPECT_NE(std::find(messages.begin(), messages.end(), c.message), messages.end()) << Joined(messages);
    }
  }
}

}  // namespace

}  // namespace xbase_script_test
