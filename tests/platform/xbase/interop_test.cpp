// Other tools read our files: a table of every field type read back by Debian's python3-dbfread.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace interop_test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Prints the field list, then one line per record that is not marked deleted: the values
// separated by "|", each as Python's repr of what dbfread gives.
constexpr const char* kReader = R"(
import sys
from dbfread import DBF
table = DBF(sys.argv[1], encoding='utf-8', char_decode_errors='strict')
print(';'.join('%s,%s,%d,%d' % (f.name, f.type, f.length, f.decimal_count) for f in table.fields))
for record in table:
    print('|'.join(repr(value) for value in record.values()))
)";

std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
      output.append(chunk, got);
    }
    ::pclose(pipe);
  }
  return output;
}

TEST_F(tTableTest, DbfreadReadsEveryFieldTypeAndMemo) {
  if (std::system((std::string(kPython) + " -c 'import dbfread' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed for " << kPython
                 << " (apt-get install python3-dbfread)";
  }
  const std::vector<tXbFieldInfo> fields = {{"NAME", 'C', 12, 0},  {"COUNT", 'N', 5, 0}, {"PRICE", 'N', 9, 2},
                                            {"RATE", 'F', 10, 4},  {"DAY", 'D', 8, 0},   {"OK", 'L', 1, 0},
                                            {"NOTES", 'M', 10, 0}, {"WIDE", 'C', 300, 0}};
  tXbTable* table = context.CreateTable(folder / "ALLTYPES", fields, {{"NAME", "NAME", "", 0, 0}});
  ASSERT_NE(table, nullptr);
  struct tTypedRow {
    std::string name;
    double count;
    double price;
    double rate;
    std::string day;
    char ok;
    std::string notes;
    bool deleted;
  };
  const std::vector<tTypedRow> rows = {
      {"Ann", 42, 12.5, 0.125, "20240229", 'T', "first memo", false},
      {"B\xC3\xB6rk", -7, -0.01, 1234.5678, "19991231", 'F', std::string(700, 'm') + "\nline two", false},
      {"Gone", 1, 1, 1, "20000101", 'T', "deleted", true},
      {"", 0, 0, 0, "", ' ', "", false},
  };
  for (const tTypedRow& row : rows) {
    ASSERT_EQ(table->StartAppend(), kXbOk);
    ASSERT_EQ(table->FieldByName("NAME")->AssignText(row.name), kXbOk);
    if (!row.name.empty()) {
      ASSERT_EQ(table->FieldByName("COUNT")->AssignDouble(row.count), kXbOk);
      ASSERT_EQ(table->FieldByName("PRICE")->AssignDouble(row.price), kXbOk);
      ASSERT_EQ(table->FieldByName("RATE")->AssignDouble(row.rate), kXbOk);
    }
    ASSERT_EQ(table->FieldByName("DAY")->AssignText(row.day), kXbOk);
    ASSERT_EQ(table->FieldByName("OK")->AssignCharacter(row.ok), kXbOk);
    ASSERT_EQ(table->FieldByName("NOTES")->AssignText(row.notes), kXbOk);
    ASSERT_EQ(table->FieldByName("WIDE")->AssignText(std::string(299, 'w') + "!"), kXbOk);
    ASSERT_EQ(table->Append(), kXbOk);
    if (row.deleted) {
      ASSERT_EQ(table->MarkDeleted(), kXbOk);
    }
  }
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  write_file(folder / "read.py", kReader);
  const std::string output =
      run(std::string(kPython) + " " + folder / "read.py" + " " + folder / "ALLTYPES.DBF" + " 2>&1");
  const std::string wide = "'" + std::string(299, 'w') + "!'";
  const std::string expected =
      "NAME,C,12,0;COUNT,N,5,0;PRICE,N,9,2;RATE,F,10,4;DAY,D,8,0;OK,L,1,0;NOTES,M,10,0;WIDE,C,300,0\n"
      "'Ann'|42|12.5|0.125|datetime.date(2024, 2, 29)|True|'first memo'|" +
      wide +
      "\n"
      "'B\xC3\xB6rk'|-7|-0.01|1234.5678|datetime.date(1999, 12, 31)|False|'" +
      std::string(700, 'm') + "\\nline two'|" + wide +
      "\n"
      "''|None|None|None|None|None|None|" +
      wide + "\n";
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace interop_test
}  // namespace xbtable_test
