// Tables: creation, persistence, fields and their assignments, record order, appends.

#include <gtest/gtest.h>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace table_test {
namespace {

TEST_F(tTableTest, WrittenRecordsSurviveCloseAndReopen) {
  tXbTable* table = Make({{"Smith", 3}, {"Jones", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Go(2), kXbOk);
  ASSERT_EQ(table->FieldByName("NOTES")->AssignText(std::string(300, 'x') + "end"), kXbOk);
  ASSERT_EQ(table->FieldByName("BORN")->AssignText("19991231"), kXbOk);
  ASSERT_EQ(table->FieldByName("MEMBER")->AssignCharacter('T'), kXbOk);
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  table = context.OpenTable(folder / "people");  // found without regard to case
  ASSERT_NE(table, nullptr) << context.ErrorCode();
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(table->FieldCount(), 5);
  EXPECT_NE(table->MemoFileName(), "");
  EXPECT_EQ(table->IndexFileCount(), 1);
  ASSERT_EQ(table->Go(2), kXbOk);
  EXPECT_EQ(table->FieldByName("NAME")->Text(), "Jones     ");
  EXPECT_EQ(table->FieldByName("ID")->Long(), 1);
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), std::string(300, 'x') + "end");
  EXPECT_EQ(table->FieldByName("BORN")->Text(), "19991231");
  EXPECT_EQ(table->FieldByName("MEMBER")->Character(), 'T');
  ASSERT_EQ(table->Go(1), kXbOk);
  EXPECT_EQ(table->FieldByName("NOTES")->MemoText(), "");
  EXPECT_EQ(table->FieldByName("BORN")->Text(), "        ");
}

// Names as the program writes them: "\" separators, a drive prefix, any case.
TEST_F(tTableTest, FileNamesAsTheProgramWritesThem) {
  ASSERT_NE(context.CreateTable(folder / "ddent", people_fields(), people_tags()), nullptr);
  std::string windows = "C:" + folder.Path() + "\\DDENT";
  for (char& ch : windows) {
    ch = ch == '/' ? '\\' : ch;
  }
  struct tCase {
    std::string name;
    bool opens;
  };
  const std::vector<tCase> cases = {
      {windows, true}, {windows + ".DBF", true}, {folder / "DdEnT.dBf", true}, {folder / "DDENTX", false}};
  for (const tCase& testCase : cases) {
    tXbTable* table = context.OpenTable(testCase.name);
    EXPECT_EQ(table != nullptr, testCase.opens) << testCase.name;
    if (table != nullptr) {
      EXPECT_EQ(table->DataFileName(), folder / "ddent.DBF");
      EXPECT_EQ(table->MemoFileName(), folder / "ddent.FPT");
      EXPECT_EQ(table->IndexFileCount(), 1);
      ASSERT_EQ(context.CloseTable(table), kXbOk);
    }
  }
}

TEST_F(tTableTest, FieldFactsByNumberAndName) {
  tXbTable* table = Make({});
  ASSERT_NE(table, nullptr);
  struct tCase {
    int32_t number;
    const char* name;
    char type;
    int32_t length;
  };
  const std::vector<tCase> cases = {{1, "NAME", 'C', 10},
                                    {2, "ID", 'N', 6},
                                    {3, "BORN", 'D', 8},
                                    {4, "MEMBER", 'L', 1},
                                    {5, "NOTES", 'M', 10}};
  for (const tCase& expected : cases) {
    tXbField* field = table->FieldByNumber(expected.number);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Name(), expected.name);
    EXPECT_EQ(field->Type(), expected.type);
    EXPECT_EQ(field->Length(), expected.length);
    EXPECT_EQ(table->FieldNumber(expected.name), expected.number);
    EXPECT_EQ(table->FieldByName(std::string(expected.name) + "  "), field);
  }
  EXPECT_EQ(table->FieldNumber("name"), 1);
  EXPECT_EQ(table->FieldNumber("  bOrN  "), 3);  // blanks around, letters of either case
  EXPECT_EQ(table->FieldNumber(""), 0);
  EXPECT_EQ(table->FieldNumber("NAM"), 0);
  EXPECT_EQ(table->FieldNumber("NAMEX"), 0);
  context.ClearError();
  EXPECT_EQ(table->FieldByNumber(0), nullptr);
  EXPECT_EQ(context.ErrorCode(), kXbErrFieldName);
  EXPECT_EQ(table->FieldByName("MISSING"), nullptr);
  EXPECT_EQ(table->FieldNumber("MISSING"), 0);
}

TEST_F(tTableTest, CreateRefusesBadFieldEntries) {
  struct tCase {
    const char* label;
    std::vector<tXbFieldInfo> fields;
    int32_t code;
  };
  const std::vector<tCase> cases = {
      {"no fields", {}, kXbErrFieldName},
      {"empty name", {{"", 'C', 5, 0}}, kXbErrFieldName},
      {"name too long", {{"ABCDEFGHIJK", 'C', 5, 0}}, kXbErrFieldName},
      {"name with blank", {{"A B", 'C', 5, 0}}, kXbErrFieldName},
      {"duplicate name", {{"A", 'C', 5, 0}, {"a", 'N', 3, 0}}, kXbErrFieldName},
      {"unknown type", {{"A", 'X', 5, 0}}, kXbErrFieldType},
      {"zero width", {{"A", 'C', 0, 0}}, kXbErrRecordLength},
      {"number too wide", {{"A", 'N', 21, 0}}, kXbErrRecordLength},
      {"decimals not below width", {{"A", 'N', 4, 4}}, kXbErrRecordLength},
      {"record too long",
       {{"A", 'C', 32767, 0}, {"B", 'C', 32767, 0}, {"C", 'C', 10, 0}},
       kXbErrRecordLength},
  };
  for (const tCase& testCase : cases) {
    context.ClearError();
    EXPECT_EQ(context.CreateTable(folder / "BAD", testCase.fields, {}), nullptr) << testCase.label;
    EXPECT_EQ(context.ErrorCode(), testCase.code) << testCase.label;
  }
  EXPECT_FALSE(xb_file_exists(folder / "BAD.DBF"));
}

// Behaviour 12: text is padded or cut to the width; a number that does not fit is refused.
TEST_F(tTableTest, AssignmentsPadCutAndRefuseNumbersThatDoNotFit) {
  const std::vector<tXbFieldInfo> fields = {{"TEXT", 'C', 6, 0},
                                            {"AMOUNT", 'N', 8, 2},
                                            {"COUNT", 'N', 3, 0},
                                            {"DAY", 'D', 8, 0},
                                            {"FLAG", 'L', 1, 0}};
  tXbTable* table = context.CreateTable(folder / "VALUES", fields, {});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->AppendBlank(), kXbOk);
  tXbField* text = table->FieldByName("TEXT");
  tXbField* amount = table->FieldByName("AMOUNT");
  tXbField* count = table->FieldByName("COUNT");

  struct tTextCase {
    std::string given;
    std::string stored;
  };
  const std::vector<tTextCase> textCases = {
      {"ab", "ab    "}, {"abcdefgh", "abcdef"}, {"", "      "}, {"abcde\xC3\xA9", "abcde "},  // é not split
  };
  for (const tTextCase& testCase : textCases) {
    ASSERT_EQ(text->AssignText(testCase.given), kXbOk);
    EXPECT_EQ(text->Text(), testCase.stored) << testCase.given;
  }

  struct tNumberCase {
    tXbField* field;
    double value;
    int32_t result;
    std::string stored;  // after the assignment (unchanged when refused)
  };
  ASSERT_EQ(amount->AssignDouble(1.0), kXbOk);
  const std::vector<tNumberCase> numberCases = {
      {amount, 12.5, kXbOk, "   12.50"},
      {amount, -3.456, kXbOk, "   -3.46"},
      {amount, 99999.99, kXbOk, "99999.99"},
      {amount, 100000.0, kXbErrParameter, "99999.99"},
      {amount, 99999.999, kXbErrParameter, "99999.99"},  // rounds to 100000.00: too wide
      {amount, -0.001, kXbOk, "    0.00"},
      {count, 999, kXbOk, "999"},
      {count, -99, kXbOk, "-99"},
      {count, 1000, kXbErrParameter, "-99"},
      {count, 1.0 / 0.0, kXbErrParameter, "-99"},
  };
  for (const tNumberCase& testCase : numberCases) {
    context.ClearError();
    EXPECT_EQ(testCase.field->AssignDouble(testCase.value), testCase.result) << testCase.value;
    EXPECT_EQ(testCase.field->Text(), testCase.stored) << testCase.value;
    EXPECT_EQ(context.ErrorCode(), testCase.result < 0 ? testCase.result : 0);
  }

  struct tNumberTextCase {
    std::string given;
    int32_t result;
    std::string stored;
  };
  const std::vector<tNumberTextCase> numberTextCases = {
      {"7", kXbOk, "  7"},
      {"  42 ", kXbOk, " 42"},
      {"", kXbOk, "   "},
      {"1234", kXbErrParameter, "   "},
      {"abc", kXbErrParameter, "   "},
      {"1e5", kXbErrParameter, "   "},
      {"7.6", kXbOk, "  8"},  // other decimals than the field's: as the field holds the number
      {"999.7", kXbErrParameter, "  8"},
  };
  for (const tNumberTextCase& testCase : numberTextCases) {
    EXPECT_EQ(count->AssignText(testCase.given), testCase.result) << testCase.given;
    EXPECT_EQ(count->Text(), testCase.stored) << testCase.given;
  }
  const std::vector<tNumberTextCase> amountTextCases = {
      {"12.5", kXbOk, "   12.50"},
      {"-3", kXbOk, "   -3.00"},
      {"1.234", kXbOk, "    1.23"},
      {"99999.99", kXbOk, "99999.99"},
      {"123456.5", kXbErrParameter, "99999.99"},
  };
  for (const tNumberTextCase& testCase : amountTextCases) {
    EXPECT_EQ(amount->AssignText(testCase.given), testCase.result) << testCase.given;
    EXPECT_EQ(amount->Text(), testCase.stored) << testCase.given;
  }
  EXPECT_EQ(table->FieldByName("COUNT")->AssignLong(12), kXbOk);
  EXPECT_EQ(table->FieldByName("COUNT")->Long(), 12);
  EXPECT_EQ(amount->AssignText("12.5"), kXbOk);
  EXPECT_DOUBLE_EQ(amount->Double(), 12.5);

  // Dates read as Julian days and back.
  tXbField* day = table->FieldByName("DAY");
  ASSERT_EQ(day->AssignText("20240229"), kXbOk);
  const double julian = day->Double();
  ASSERT_EQ(day->AssignDouble(julian + 1), kXbOk);
  EXPECT_EQ(day->Text(), "20240301");
  EXPECT_EQ(table->FieldByName("FLAG")->AssignLong(1), kXbOk);
  EXPECT_EQ(table->FieldByName("FLAG")->Text(), "T");
}

TEST_F(tTableTest, AssignmentNeedsACurrentRecord) {
  tXbTable* table = Make({});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Top(), kXbEof);
  EXPECT_EQ(table->FieldByName("NAME")->AssignText("x"), kXbErrEntry);
  EXPECT_EQ(table->MarkDeleted(), kXbErrEntry);
}

// Behaviour 11: physical, 1-based numbers; append adds at the end.
TEST_F(tTableTest, RecordOrderMovements) {
  tXbTable* table = Make({{"A", 1}, {"B", 2}, {"C", 3}});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_EQ(table->RecordNumber(), 3);  // the appended record is current
  struct tStep {
    const char* label;
    int32_t (*move)(tXbTable*);
    int32_t answer;
    int32_t record;
  };
  const std::vector<tStep> steps = {
      {"top", [](tXbTable* t) { return t->Top(); }, kXbOk, 1},
      {"skip 2", [](tXbTable* t) { return t->Skip(2); }, kXbOk, 3},
      {"skip past the end", [](tXbTable* t) { return t->Skip(1); }, kXbEof, 4},
      {"back from the end", [](tXbTable* t) { return t->Skip(-1); }, kXbOk, 3},
      {"bottom", [](tXbTable* t) { return t->Bottom(); }, kXbOk, 3},
      {"before the first", [](tXbTable* t) { return t->Skip(-5); }, kXbBof, 1},
      {"go 2", [](tXbTable* t) { return t->Go(2); }, kXbOk, 2},
      {"go 0", [](tXbTable* t) { return t->Go(0); }, kXbEntry, 2},
      {"go past the count", [](tXbTable* t) { return t->Go(4); }, kXbEntry, 2},
      {"skip 0", [](tXbTable* t) { return t->Skip(0); }, kXbOk, 2},
      {"set position 1", [](tXbTable* t) { return t->SetPosition(1.0); }, kXbOk, 3},
      {"set position 0.5", [](tXbTable* t) { return t->SetPosition(0.5); }, kXbOk, 2},
  };
  for (const tStep& step : steps) {
    EXPECT_EQ(step.move(table), step.answer) << step.label;
    EXPECT_EQ(table->RecordNumber(), step.record) << step.label;
  }
  EXPECT_DOUBLE_EQ(table->Position(), 0.5);
  ASSERT_EQ(table->AppendBlank(), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 4);
  EXPECT_EQ(table->FieldByName("NAME")->Text(), std::string(10, ' '));
}

TEST_F(tTableTest, EmptyTableMovements) {
  tXbTable* table = Make({});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Top(), kXbEof);
  EXPECT_EQ(table->Bottom(), kXbEof);
  EXPECT_TRUE(table->IsEof());
  EXPECT_EQ(table->SetPosition(0.3), kXbEof);
  ASSERT_NE(table->TagByName("NAME"), nullptr);
  table->SelectTag(table->TagByName("NAME"));
  EXPECT_EQ(table->Top(), kXbEof);
  EXPECT_EQ(table->SeekText("A"), kXbEof);
  EXPECT_EQ(table->Skip(-1), kXbBof);
}

TEST_F(tTableTest, StartAppendBuildsTheRecordAndBlankRecordClearsIt) {
  tXbTable* table = Make({{"A", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->StartAppend(), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Dropped"), kXbOk);
  table->BlankRecord();
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Kept"), kXbOk);
  ASSERT_EQ(table->Append(), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 2);
  EXPECT_EQ(Name(table), "Kept");
  EXPECT_EQ(table->Append(), kXbErrEntry);  // no append started
}

TEST_F(tTableTest, ChangedFlags) {
  tXbTable* table = Make({{"A", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->DataWritten());
  ASSERT_EQ(table->Top(), kXbOk);
  EXPECT_FALSE(table->RecordChanged());
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("B"), kXbOk);
  EXPECT_TRUE(table->RecordChanged());
  EXPECT_FALSE(table->DataWritten());
  ASSERT_EQ(table->Flush(), kXbOk);
  EXPECT_FALSE(table->RecordChanged());
  EXPECT_TRUE(table->DataWritten());
}

TEST_F(tTableTest, AliasAndLookupByAlias) {
  tXbTable* table = Make({});
  ASSERT_NE(table, nullptr);
  table->SetAlias("17");
  EXPECT_EQ(table->Alias(), "17");
  EXPECT_EQ(context.TableByAlias("17"), table);
  EXPECT_EQ(context.TableByAlias("18"), nullptr);
}

TEST_F(tTableTest, OpenFailures) {
  context.ClearError();
  EXPECT_EQ(context.OpenTable(folder / "MISSING"), nullptr);
  EXPECT_EQ(context.ErrorCode(), kXbErrOpen);

  // A memo field without its memo file.
  tXbTable* table = Make({{"A", 1}});
  ASSERT_NE(table, nullptr);
  const std::string memo = table->MemoFileName();
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  ASSERT_TRUE(xb_remove_file(memo));
  context.ClearError();
  EXPECT_EQ(context.OpenTable(folder / "PEOPLE"), nullptr);
  EXPECT_EQ(context.ErrorCode(), kXbErrOpen);
}

TEST_F(tTableTest, OpenWithoutProductionIndexWhenAskedOrMissing) {
  tXbTable* table = Make({{"A", 1}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  context.openProductionIndex = false;
  table = context.OpenTable(folder / "PEOPLE.DBF");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->IndexFileCount(), 0);
  EXPECT_EQ(table->TagByName("NAME"), nullptr);
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  context.openProductionIndex = true;
  ASSERT_TRUE(xb_remove_file(folder / "PEOPLE.CDX"));
  table = context.OpenTable(folder / "PEOPLE.DBF");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->IndexFileCount(), 0);
}

TEST_F(tTableTest, SafetyOptionRefusesToReplaceFiles) {
  tXbTable* table = Make({{"A", 1}});
  ASSERT_NE(table, nullptr);
  context.indexCreateOptions = kXbCreateSafety;
  context.ClearError();
  EXPECT_EQ(context.CreateTable(folder / "PEOPLE", people_fields(), {}), nullptr);
  EXPECT_EQ(context.ErrorCode(), kXbErrCreate);
  context.ClearError();
  EXPECT_EQ(table->CreateIndexFile("", {{"ID", "ID", "", 0, 0}}), nullptr);
  EXPECT_EQ(context.ErrorCode(), kXbErrCreate);
  EXPECT_NE(table->TagByName("NAME"), nullptr);  // the open index stays as it was
  context.indexCreateOptions = 0;
  tXbTable* replaced = context.CreateTable(folder / "OTHER", people_fields(), {});
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->RecordCount(), 0);
}

TEST_F(tTableTest, RecordBufferIsTheCurrentImage) {
  tXbTable* table = Make({{"Abc", 5}});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Top(), kXbOk);
  EXPECT_EQ(table->RecordWidth(), 1 + 10 + 6 + 8 + 1 + 10);
  EXPECT_EQ(std::string(table->RecordBuffer(), 4), " Abc");
  table->RecordBuffer()[1] = 'X';
  table->SetRecordChanged();
  ASSERT_EQ(table->Go(1), kXbOk);
  EXPECT_EQ(Name(table), "Xbc");
}

}  // namespace
}  // namespace table_test
}  // namespace xbtable_test
