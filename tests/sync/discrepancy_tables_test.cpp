// The discrepancy tables of a comparison read back by an outside xBase reader (python3's dbfread):
// the two tables' field layouts, every row with what it says, the files in their one name case
// with the production index and memo flags that other tools go by, the tags read through our own
// table layer; the compare layout's texts; a table that cannot be written reported once, with the
// written mark left clear and no partial table left behind.

#include "sync/discrepancy/discrepancy_tables.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/discrepancy_fixture.h"

namespace discrepancy_tables_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

// Prints each table as "FIELD name type length decimals" lines and one JSON list per record, as
// dbfread reads them (memo fields whole, logical fields True, False or None).
constexpr const char* kReader = R"(import json, sys
from dbfread import DBF
for name in sys.argv[2:]:
    table = DBF(sys.argv[1] + '/' + name, encoding='utf-8', char_decode_errors='strict')
    print('TABLE', name)
    for f in table.fields:
        print('FIELD', f.name, f.type, f.length, f.decimal_count)
    for record in table:
        print(json.dumps(list(record.values()), ensure_ascii=False))
)";

bool has_dbfread() {
  return std::system((std::string(kPython) + " -c 'import dbfread' 2>/dev/null").c_str()) == 0;
}

// A JSON value as json.dumps writes it.
std::string S(const std::string& text) {
  return "\"" + text + "\"";
}
std::string N(int value) {
  return std::to_string(value);
}
const std::string kNull = "null";
const std::string kTrue = "true";
const std::string kFalse = "false";

std::string row(const std::vector<std::string>& values) {
  std::string line = "[";
  for (size_t i = 0; i < values.size(); ++i) line += (i ? ", " : "") + values[i];
  return line + "]";
}

// The lines the reader prints for one table.
std::vector<std::string> table_lines(const std::string& printed, const std::string& table) {
  std::vector<std::string> lines;
  bool inside = false;
  size_t start = 0;
  while (start < printed.size()) {
    size_t end = printed.find('\n', start);
    if (end == std::string::npos) end = printed.size();
    const std::string line = printed.substr(start, end - start);
    start = end + 1;
    if (line.rfind("TABLE ", 0) == 0) {
      inside = line == "TABLE " + table;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

std::set<std::string> files_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The tags of a table file as our table layer reads its production index: "NAME=expression".
std::vector<std::string> tags_of(const std::string& file) {
  std::vector<std::string> tags;
  tRef<tTableDescr> table(new tTableDescr(tStr(file.c_str()), true, true));
  if (!table->IsOpen()) return tags;
  tRef<tIndexesDescr> list(table->GetIndexesDescr());
  for (int32_t i = 1; list && i <= list->Count(); ++i) {
    const tTagDef* tag = list->At(i);
    tags.push_back(std::string(tag->name.Str()) + "=" + tag->expression.Str() +
                   (tag->unique ? " unique" : "") + (tag->descending ? " descending" : "") +
                   (tag->filter.IsEmpty() ? "" : " for"));
  }
  table->Close();
  return tags;
}

// The flags byte of a DBF header: 2 announces the memo file.
int header_flags(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char header[32] = {};
  in.read(header, sizeof header);
  return static_cast<unsigned char>(header[28]);
}

class DiscrepancyTablesTest : public discrepancy_test::tDiscrepancyTest {
 protected:
  std::string Read() {
    const std::string script = folder.Path() + "/read.py";
    std::ofstream(script) << kReader;
    return output_of(std::string(kPython) + " '" + script + "' '" + folder.Path() +
                     "' PDISCREP.DBF CDISCREP.DBF 2>&1");
  }

  tTempFolder folder{"dalvo-discrepancy"};
};

TEST_F(DiscrepancyTablesTest, AnOutsideReaderFindsEveryObjectMemberAndAttributeOfTheComparison) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  MakeComparison();
  tScriptedMessageBoxes shown;
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, tStr(folder.Path().c_str())));
  EXPECT_TRUE(session->tablesWritten);
  EXPECT_TRUE(shown.Shown().empty());
  const std::string printed = Read();
  const std::string modelName = model->GetName().Str();

  const std::vector<std::string> objects = table_lines(printed, "PDISCREP.DBF");
  const std::vector<std::string> objectsExpected = {
      "FIELD ID N 5 0",
      "FIELD DBC_NAME C 128 0",
      "FIELD O_NAME C 128 0",
      "FIELD O_TYPE C 11 0",
      "FIELD D_TYPE C 13 0",
      "FIELD DALVO_ID N 5 0",
      "FIELD REVERSE L 1 0",
      "FIELD NO_IMPORT L 1 0",
      "FIELD NO_SYNC L 1 0",
      "FIELD ACT L 1 0",
      "FIELD SQL_ACT N 1 0",
      // ID, DBC_NAME, O_NAME, O_TYPE, D_TYPE, DALVO_ID, REVERSE, NO_IMPORT, NO_SYNC, ACT, SQL_ACT
      row({N(1), S(modelName), S("ORDERS"), S("Table"), S("Differs in DB"), kNull, kFalse, kNull, kNull,
           kTrue, N(2)}),
      row({N(2), S(modelName), S("CUSTOMER"), S("Table"), S("Not in DB"), kNull, kFalse, kNull, kNull, kTrue,
           N(0)}),
      row({N(3), S(modelName), S("AUDIT_LOG"), S("Table"), S("Not in Model"), kNull, kTrue, kNull, kNull,
           kTrue, N(4)}),
      row({N(4), S(modelName), S("V_OPEN_ORDERS"), S("View"), S("Differs in DB"), kNull, kFalse, kNull, kNull,
           kTrue, N(3)}),
      row({N(5), S(modelName), S("D_MONEY"), S("Domain"), S("Same in DB"), kNull, kFalse, kNull, kNull, kTrue,
           N(5)}),
      // "User Type" is cut to the kind field's 11 characters.
      row({N(6), S(modelName), S("T_ADDRESS"), S("User Type"), S("Differs in DB"), kNull, kFalse, kNull,
           kNull, kTrue, N(1)}),
      // 64 of the 70 two-byte letters fit the 128 bytes; none is split.
      row({N(7), S(modelName), S(discrepancy_test::long_name().substr(0, 128)), S("View"), S("Not in DB"),
           kNull, kFalse, kNull, kNull, kTrue, N(0)}),
  };
  EXPECT_EQ(objects, objectsExpected) << printed;

  const std::string modelSql = discrepancy_test::view_statement("ORDERS_OPEN = 1");
  const std::string databaseSql = discrepancy_test::view_statement("ORDERS_OPEN <> 0");
  ASSERT_GT(modelSql.size(), 254u);
  const std::vector<std::string> members = table_lines(printed, "CDISCREP.DBF");
  const std::vector<std::string> membersExpected = {
      "FIELD P_ID N 5 0",
      "FIELD O_NAME C 128 0",
      "FIELD O_TYPE C 11 0",
      "FIELD D_TYPE C 13 0",
      "FIELD PROPERTY C 30 0",
      "FIELD M_VALUE M 10 0",
      "FIELD DB_VALUE M 10 0",
      // P_ID, O_NAME, O_TYPE, D_TYPE, PROPERTY, M_VALUE, DB_VALUE: the table's members in child
      // order, a differing one by each attribute under the dictionary's title, the others whole;
      // the differing index without attributes gives none.
      row({N(1), S("ORDERS_DATE"), S("Field"), S("Differs in DB"), S("Type"), S("DATE"), S("DATETIME")}),
      row({N(1), S("ORDERS_DATE"), S("Field"), S("Differs in DB"), S("Length"), S("8"), S("19")}),
      row({N(1), S("ORDERS_DATE"), S("Field"), S("Differs in DB"), S("Null"), S("F"), S("T")}),
      // A whole member has no attribute: its values are empty memos, which have no memo block.
      row({N(1), S("ORDERS_NOTE"), S("Field"), S("Not in DB"), S(""), kNull, kNull}),
      row({N(1), S("LEGACY_CODE"), S("Field"), S("Not in Model"), S(""), kNull, kNull}),
      // A primary key's attribute is titled as an index's.
      row({N(1), S("PK_ORDERS"), S("PK"), S("Differs in DB"), S("Key"), S("ORDERS_ID"),
           S("ORDERS_ID,ORDERS_DATE")}),
      // The statements whole, in the memo fields.
      row({N(4), S("V_OPEN_ORDERS"), S("View"), S("Differs in DB"), S("SQL"), S(modelSql), S(databaseSql)}),
      // A user type's differing attribute is listed under it like a table's member.
      row({N(6), S("STREET"), S("Udt Attribu"), S("Differs in DB"), S("Length"), S("40"), S("60")}),
  };
  EXPECT_EQ(members, membersExpected) << printed;
}

TEST_F(DiscrepancyTablesTest, TheFilesHaveOneNameCaseTheirProductionIndexesAndTheirTags) {
  MakeComparison();
  // An older copy written in another name case is replaced, not kept beside the new one.
  std::ofstream(folder.Path() + "/pdiscrep.dbf") << "old";
  std::ofstream(folder.Path() + "/Cdiscrep.fpt") << "old";
  tString failed;
  ASSERT_TRUE(write_discrepancy_tables(tStr(folder.Path().c_str()), sync_discrepancy_rows(*session), failed));
  EXPECT_EQ(files_in(folder.Path()), (std::set<std::string>{"PDISCREP.DBF", "PDISCREP.CDX", "CDISCREP.DBF",
                                                            "CDISCREP.CDX", "CDISCREP.FPT"}));
  EXPECT_EQ(header_flags(folder.Path() + "/CDISCREP.DBF") & 2, 2) << "the memo file is announced";
  EXPECT_EQ(
      tags_of(folder.Path() + "/PDISCREP"),
      (std::vector<std::string>{"PRIMARY=ID", "NAME=SUBSTR(dbc_name,1,40)+o_type+SUBSTR(UPPER(o_name),1,40)",
                                "DALVO_ID=DALVO_ID"}));
  EXPECT_EQ(tags_of(folder.Path() + "/CDISCREP"),
            (std::vector<std::string>{"PDISCREP=P_ID",
                                      "NAME=STR(p_id,5)+o_type+SUBSTR(UPPER(o_name),1,40)+property"}));

  // The member tag finds an object's rows by its number.
  tRef<tTableDescr> members(new tTableDescr(tStr((folder.Path() + "/CDISCREP").c_str()), true, true));
  ASSERT_TRUE(members->SelectTag("PDISCREP"));
  EXPECT_GT(members->SeekNumber(6), 0);
  EXPECT_LT(members->SeekNumber(2), 0) << "the table missing in the database has no member rows";
  members->Close();
}

// The compare layout: its own columns (a text action, no synchronisation flags) from rows a model
// comparison gives, and the action texts by action and status.
TEST_F(DiscrepancyTablesTest, TheCompareLayoutHasItsColumnsAndActionTexts) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  struct tCase {
    int32_t action;
    int32_t status;
    const char* text;
  };
  const tCase cases[] = {
      {0, 0, "Delete from Current"},
      {0, 1, "Add to Current"},
      {0, 2, "Modify Current"},
      {1, 0, "Add to Compared"},
      {1, 1, "Delete from Compared"},
      {1, 2, "Modify Compared"},
      {2, 0, "Ignore"},
      {2, 2, "Ignore"},
      {0, 3, "Ignore"},
      {1, -1, "Ignore"},
      {3, 0, ""},
      {-1, 2, ""},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(std::string(discrepancy_action_text(c.action, c.status).Str()), c.text)
        << c.action << "/" << c.status;
  EXPECT_EQ(std::string(discrepancy_status_text(0).Str()), "Added");
  EXPECT_EQ(std::string(discrepancy_status_text(2).Str()), "Modified");
  EXPECT_EQ(std::string(discrepancy_status_text(3).Str()), "");
  // An attribute marked Ignore keeps it; any other takes its object's action.
  EXPECT_EQ(compare_row_action(2, 0), 2);
  EXPECT_EQ(compare_row_action(1, 0), 0);

  tDiscrepancyRows rows;
  rows.layout = tDiscrepancyLayout::kCompare;
  rows.modelName = "SHOP";
  tDiscrepancyObjectRow orders{
      "ORDERS", "Entity", discrepancy_status_text(2), 0, discrepancy_action_text(0, 2), {}};
  orders.members.push_back({"ORDERS_DATE", "Field", discrepancy_status_text(2), "Type", "DATE", "DATETIME",
                            discrepancy_action_text(compare_row_action(0, 0), 2)});
  orders.members.push_back({"ORDERS_NOTE", "Field", discrepancy_status_text(0), "", "", "",
                            discrepancy_action_text(compare_row_action(2, 0), 0)});
  rows.objects.push_back(orders);
  tString failed;
  ASSERT_TRUE(write_discrepancy_tables(tStr(folder.Path().c_str()), rows, failed));
  const std::string printed = Read();
  EXPECT_EQ(table_lines(printed, "PDISCREP.DBF"),
            (std::vector<std::string>{
                "FIELD ID N 5 0", "FIELD DBC_NAME C 128 0", "FIELD O_NAME C 128 0", "FIELD O_TYPE C 11 0",
                "FIELD D_TYPE C 13 0", "FIELD SQL_ACT C 20 0",
                row({N(1), S("SHOP"), S("ORDERS"), S("Table"), S("Modified"), S("Modify Current")})}))
      << printed;
  const std::vector<std::string> members = table_lines(printed, "CDISCREP.DBF");
  ASSERT_EQ(members.size(), 10u) << printed;
  EXPECT_EQ(members[7], "FIELD SQL_ACT C 20 0");
  EXPECT_EQ(members[8], row({N(1), S("ORDERS_DATE"), S("Field"), S("Modified"), S("Type"), S("DATE"),
                             S("DATETIME"), S("Modify Current")}));
  EXPECT_EQ(members[9],
            row({N(1), S("ORDERS_NOTE"), S("Field"), S("Added"), S(""), kNull, kNull, S("Ignore")}));
  EXPECT_EQ(tags_of(folder.Path() + "/PDISCREP"),
            (std::vector<std::string>{"PRIMARY=ID",
                                      "NAME=SUBSTR(dbc_name,1,40)+o_type+SUBSTR(UPPER(o_name),1,40)"}));
}

// Nothing to report still gives both tables, with their tags and no rows.
TEST_F(DiscrepancyTablesTest, AnEmptyTreeGivesBothTablesWithoutRows) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  session->NewTree();
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, tStr(folder.Path().c_str())));
  const std::string printed = Read();
  EXPECT_EQ(table_lines(printed, "PDISCREP.DBF").size(), 11u) << printed;
  EXPECT_EQ(table_lines(printed, "CDISCREP.DBF").size(), 7u) << printed;
  EXPECT_EQ(tags_of(folder.Path() + "/CDISCREP").size(), 2u);
}

// While the mark says the tables hold the session's actions they are not written again; once it
// is cleared (an action changed) they are.
TEST_F(DiscrepancyTablesTest, TheWrittenMarkKeepsTheTablesUntilItIsCleared) {
  if (!has_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  MakeComparison();
  const tStr where(folder.Path().c_str());
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, where));
  ASSERT_TRUE(session->SetAction(1, Ignore));
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, where));
  EXPECT_EQ(table_lines(Read(), "PDISCREP.DBF")[11].substr(0, 4), "[1, ");
  EXPECT_NE(table_lines(Read(), "PDISCREP.DBF")[11].find("true, 2]"), std::string::npos)
      << "not written again";
  session->tablesWritten = false;
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, where));
  EXPECT_NE(table_lines(Read(), "PDISCREP.DBF")[11].find("true, 5]"), std::string::npos);
}

// A comparison of thousands of tables is written whole, each member found through its parent's
// number (bench_discrepancy_tables measures how long it takes).
TEST_F(DiscrepancyTablesTest, TenThousandDifferingTablesAreWrittenWhole) {
  tOdbcSync* tree = session->NewTree();
  for (int i = 0; i < 10000; ++i) {
    tSyncEntity* table =
        tree->AddEntityNode(("T" + std::to_string(i)).c_str(), DiffersInDb, i + 1, "", "", "", "");
    table->AddChild("Field", "F1", DiffersInDb, 1, "TYPE", "INT", "BIGINT", "");
    table->AddChild("Field", "F1", DiffersInDb, 1, "LEN", "4", "8", "");
    table->AddChild("Field", "F2", NotInDb, 2, "", "", "", "");
  }
  session->ResetActions();
  ASSERT_TRUE(write_sync_discrepancy_tables(*session, tStr(folder.Path().c_str())));
  tRef<tTableDescr> objects(new tTableDescr(tStr((folder.Path() + "/PDISCREP").c_str()), true, true));
  tRef<tTableDescr> members(new tTableDescr(tStr((folder.Path() + "/CDISCREP").c_str()), true, true));
  EXPECT_EQ(objects->Count(), 10000);
  EXPECT_EQ(members->Count(), 30000);
  ASSERT_TRUE(members->SelectTag("PDISCREP"));
  EXPECT_GT(members->SeekNumber(9999), 0);
  objects->Close();
  members->Close();
}

// A table that cannot be written: one warning naming it, the mark left clear, and no part of the
// tables left for a reader to take for the whole list.
TEST_F(DiscrepancyTablesTest, ATableThatCannotBeWrittenIsReportedOnceAndLeavesTheMarkClear) {
  MakeComparison();
  struct tCase {
    const char* what;
    const char* blocked;  // a folder standing where this file is to be made, or "" for a full disk
    const char* named;
  };
  const tCase cases[] = {
      {"the object table cannot be created", "PDISCREP.DBF", "PDISCREP.DBF"},
      {"the member table cannot be created", "CDISCREP.FPT", "CDISCREP.DBF"},
      {"the disk fills while the members are written", "", "CDISCREP.DBF"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tTempFolder where("dalvo-discrepancy-fail");
    if (*c.blocked) fs::create_directory(where.Path() + "/" + c.blocked);
    session->tablesWritten = false;
    tScriptedMessageBoxes shown;
    bool written = true;
    if (*c.blocked) {
      written = write_sync_discrepancy_tables(*session, tStr(where.Path().c_str()));
    } else {
      // Large member values overflow a file-size limit the process is given for the write.
      tSyncObject* view = session->Tree()->Child(4);
      view->modelValues[0] = std::string(200000, 'x').c_str();
      rlimit previous{};
      getrlimit(RLIMIT_FSIZE, &previous);
      auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = previous;
      small.rlim_cur = 64 * 1024;
      setrlimit(RLIMIT_FSIZE, &small);
      written = write_sync_discrepancy_tables(*session, tStr(where.Path().c_str()));
      setrlimit(RLIMIT_FSIZE, &previous);
      std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(session->tablesWritten);
    ASSERT_EQ(shown.Shown().size(), 1u);
    EXPECT_NE(shown.Shown()[0].text.find(where.Path() + "/" + c.named), std::string::npos)
        << shown.Shown()[0].text;
    EXPECT_NE(shown.Shown()[0].text.find("not shown"), std::string::npos) << shown.Shown()[0].text;
    std::set<std::string> left = files_in(where.Path());
    left.erase(c.blocked);
    EXPECT_TRUE(left.empty()) << *left.begin();
  }
}

}  // namespace

}  // namespace discrepancy_tables_test
