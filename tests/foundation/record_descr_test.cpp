// Record descriptor: field reads and writes, the code-page conversion of texts, failures.

#include "foundation/record_descr.h"

#include "platform/text/code_page.h"
#include "tests/foundation/table_test_fixture.h"

namespace record_descr_test {

namespace {

using table_test::tPerson;

class RecordDescrTest : public table_test::tTableTest {
 protected:
  static std::string Raw(tDescriptor& record, int32_t field) {
    set_oem_conversion(false);
    tString text;
    record.GetField(text, field);
    set_oem_conversion(true);
    return text.Str();
  }
};

TEST_F(RecordDescrTest, ReadsAndWritesFieldsAsTextAndNumber) {
  tRef<tTableDescr> table(MakePeople({{"ABC", 42, 7, "a note\nof two lines"}}));
  tRef<tDescriptor> record(table->GetItem(table->First()));
  tString text;
  ASSERT_TRUE(record->GetField(text, 1));
  EXPECT_STREQ(text.Str(), "ABC       ");  // whole width, untrimmed
  ASSERT_TRUE(record->GetField(text, 3));
  EXPECT_STREQ(text.Str(), "    7");
  ASSERT_TRUE(record->GetField(text, 4));
  EXPECT_STREQ(text.Str(), "a note\nof two lines");
  int32_t number = 0;
  ASSERT_TRUE(record->GetFieldLong(number, 2));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(record->Count(), 4);
  EXPECT_STREQ(record->ItemText(2).Str(), "ID");
  EXPECT_EQ(record->FindText("NOTES"), 4);
  EXPECT_EQ(static_cast<tRecordDescr*>(record.Get())->FieldType(4), 'M');
  EXPECT_TRUE(record->Flush());
}

TEST_F(RecordDescrTest, NumericFieldsTakeTextAsNumbers) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("AMOUNT", 'N', 8, 2);
  fields->AddField("SMALL", 'N', 2, 0);
  tRef<tTableDescr> table(new tTableDescr(Path("amounts").c_str(), fields.Get(), nullptr));
  tRef<tDescriptor> record(table->GetItem(table->Append()));
  struct tCase {
    const char* input;
    const char* stored;
  } cases[] = {{"12.5", "   12.50"}, {"", "    0.00"}, {"abc", "    0.00"}, {"-3", "   -3.00"}};
  for (const tCase& c : cases) {
    ASSERT_TRUE(record->PutField(c.input, 1)) << c.input;
    tString text;
    ASSERT_TRUE(record->GetField(text, 1));
    EXPECT_STREQ(text.Str(), c.stored) << c.input;
  }
  // A value the field cannot hold is refused, not stored wrong.
  EXPECT_FALSE(record->PutFieldLong(12345, 2));
  EXPECT_NE(last_error().Take(), 0);
  EXPECT_FALSE(record->PutField("999", 2));
  EXPECT_NE(last_error().Take(), 0);
  EXPECT_TRUE(record->PutFieldLong(12, 2));
  int32_t number = 0;
  ASSERT_TRUE(record->GetFieldLong(number, 2));
  EXPECT_EQ(number, 12);
}

TEST_F(RecordDescrTest, NewTablesStoreUtf8) {
  tRef<tTableDescr> table(MakePeople({{"Müller", 1, 1, "Grüße"}}));
  ASSERT_TRUE(table->Flush());
  tRef<tDescriptor> record(table->GetItem(table->First()));
  EXPECT_EQ(Raw(*record, 1), "Müller   ");  // 10 bytes: ü takes two
  tString text;
  ASSERT_TRUE(record->GetField(text, 4));
  EXPECT_STREQ(text.Str(), "Grüße");
  EXPECT_NE(read_file(Path("PEOPLE.DBF")).find("Müller"), std::string::npos);
  // A cut to the width never splits a character: "aééééé" is 11 bytes, 9 of them are kept.
  ASSERT_TRUE(record->PutField("aééééé", 1));
  EXPECT_EQ(Raw(*record, 1), "aéééé ");
}

TEST_F(RecordDescrTest, TableWithCodePage850IsReadAndWrittenInIt) {
  { tRef<tTableDescr> made(MakePeople({{"Anna", 1, 1, ""}})); }
  DeclareCodePage(Path("PEOPLE.DBF"), 850);
  tTableDescr table(Path("people").c_str(), true, true);
  ASSERT_TRUE(table.IsOpen());
  tRef<tDescriptor> record(table.GetItem(table.First()));
  ASSERT_TRUE(record->PutField("Müller", 1));
  EXPECT_EQ(Raw(*record, 1), "M\x81ller    ");  // ü is 0x81 in code page 850
  tString text;
  ASSERT_TRUE(record->GetField(text, 1));
  EXPECT_STREQ(text.Str(), "Müller    ");

  // Texts the code page cannot hold are refused and the field keeps its value.
  for (const char* refused : {"€uro", "日本", "bad \xff byte"}) {
    EXPECT_FALSE(record->PutField(refused, 1)) << refused;
    EXPECT_EQ(last_error().Take(), kDbErrParameter) << refused;
    ASSERT_TRUE(record->GetField(text, 1));
    EXPECT_STREQ(text.Str(), "Müller    ");
  }

  // Seeks convert the key the same way, so the tag finds the stored text.
  ASSERT_TRUE(table.SelectTag("PARENT"));
  EXPECT_EQ(table.SeekText("    1Müller"), table.First());
  ASSERT_TRUE(table.SelectTag("NAME"));  // UPPER(NAME), cased in code page 850
  EXPECT_EQ(table.SeekText("MÜLLER"), table.First());
  EXPECT_EQ(table.SeekText("日本"), -1);
  ASSERT_TRUE(table.Close());
  EXPECT_NE(read_file(Path("PEOPLE.DBF")).find("M\x81ller"), std::string::npos);
}

TEST_F(RecordDescrTest, BytesThatAreNotUtf8ReadAsCodePage437) {
  tRef<tTableDescr> table(MakePeople({{"x", 1, 1, ""}}));
  tRef<tDescriptor> record(table->GetItem(table->First()));
  set_oem_conversion(false);  // store the bytes as an older program would have
  ASSERT_TRUE(record->PutField("M\x81ller", 1));
  set_oem_conversion(true);
  tString text;
  ASSERT_TRUE(record->GetField(text, 1));
  EXPECT_STREQ(text.Str(), "Müller    ");  // 0x81 is ü in code page 437 too
}

// The trimmed read gives the whole read without its trailing blanks and tabs, whatever path the
// text takes: plain UTF-8, bytes of an older program read as code page 437, a memo, a number
// right-aligned in its width, a table in code page 850, and the bytes as stored with the
// conversion off.
TEST_F(RecordDescrTest, TheTrimmedReadIsTheWholeReadWithoutItsPadding) {
  struct tCase {
    const char* stored;  // written with the conversion off, as the bytes of the file
    int32_t field;
    const char* trimmed;  // read back with the conversion on
  };
  const tCase cases[] = {
      {"Anna", 1, "Anna"},
      {"", 1, ""},
      {"a\t", 1, "a"},
      {" lead", 1, " lead"},
      {"Zo\xc3\xab", 1, "Zoë"},
      {"M\x81ller", 1, "Müller"},
      {"a note\t ", 4, "a note"},
      {"7", 2, "     7"},
  };
  tRef<tTableDescr> table(MakePeople({{"x", 1, 1, ""}}));
  tRef<tDescriptor> item(table->GetItem(table->First()));
  auto* record = static_cast<tRecordDescr*>(item.Get());
  for (const tCase& entry : cases) {
    set_oem_conversion(false);
    ASSERT_TRUE(record->PutField(entry.stored, entry.field)) << entry.stored;
    for (const bool conversion : {true, false}) {
      set_oem_conversion(conversion);
      tString whole;
      tString trimmed;
      ASSERT_TRUE(record->GetField(whole, entry.field)) << entry.stored;
      ASSERT_TRUE(record->GetFieldTrimmedRight(trimmed, entry.field)) << entry.stored;
      EXPECT_EQ(std::string(trimmed.Str()), std::string(tString(whole.TrimRight()).Str())) << entry.stored;
      if (conversion) {
        EXPECT_STREQ(trimmed.Str(), entry.trimmed) << entry.stored;
      }
    }
  }
  set_oem_conversion(true);
  ASSERT_TRUE(table->Close());
  DeclareCodePage(Path("PEOPLE.DBF"), 850);
  tTableDescr declared(Path("people").c_str(), true, true);
  tRef<tDescriptor> row(declared.GetItem(declared.First()));
  ASSERT_TRUE(row->PutField("Müller", 1));
  tString trimmed;
  ASSERT_TRUE(static_cast<tRecordDescr*>(row.Get())->GetFieldTrimmedRight(trimmed, 1));
  EXPECT_STREQ(trimmed.Str(), "Müller");
  EXPECT_FALSE(static_cast<tRecordDescr*>(row.Get())->GetFieldTrimmedRight(trimmed, 9));
  last_error().Take();
}

TEST_F(RecordDescrTest, InterleavedRecordsReadTheirOwnValues) {
  tRef<tTableDescr> table(MakePeople({{"Anna", 1, 1, "first"}, {"Bert", 2, 1, "second"}}));
  tRef<tDescriptor> one(table->GetItem(1));
  tRef<tDescriptor> two(table->GetItem(2));
  tString a, b, c;
  ASSERT_TRUE(one->GetField(a, 1));
  ASSERT_TRUE(two->GetField(b, 4));
  ASSERT_TRUE(one->PutField("Anne", 1));
  ASSERT_TRUE(two->GetField(c, 1));
  EXPECT_STREQ(a.Str(), "Anna      ");
  EXPECT_STREQ(b.Str(), "second");
  EXPECT_STREQ(c.Str(), "Bert      ");
  EXPECT_EQ(Text(*table, 1, "NAME"), "Anne");
}

TEST_F(RecordDescrTest, FailedAccessesStoreTheirCodes) {
  tRef<tTableDescr> table(MakePeople({{"Anna", 1, 1, ""}}));
  tString text("kept");
  struct tCase {
    int32_t record;
    int32_t field;
    tDbErrorCode code;
  } cases[] = {
      {0, 1, kDbErrGeneral},    // no record 0
      {9, 1, kDbErrEntry},      // no record 9
      {1, 7, kDbErrFieldName},  // no field 7
      {1, -1, kDbOk},           // no field asked for: nothing stored
  };
  for (const tCase& c : cases) {
    table_test::clear_errors();
    tRecordDescr record(table.Get(), c.record);
    EXPECT_FALSE(record.GetField(text, c.field)) << c.record << "/" << c.field;
    EXPECT_FALSE(record.PutField("x", c.field));
    EXPECT_EQ(last_error().Take(), c.code) << c.record << "/" << c.field;
  }
  EXPECT_STREQ(text.Str(), "kept");
}

TEST_F(RecordDescrTest, FieldDefinitionItems) {
  tRef<tTableDescr> table(MakePeople({{"Anna", 1, 1, ""}}));
  tRef<tDescriptor> record(table->GetItem(1));
  tRef<tDescriptor> field(record->GetItem(2));
  const char* expected[] = {"ID", "N", "6", "0"};
  for (int32_t item = 1; item <= 4; ++item) {
    tString text;
    ASSERT_TRUE(field->GetField(text, item));
    EXPECT_STREQ(text.Str(), expected[item - 1]);
  }
  tString text;
  EXPECT_FALSE(field->GetField(text, 5));
  EXPECT_FALSE(field->PutField("X", 1));
  EXPECT_EQ(field->FindText("LEN"), 3);
  EXPECT_EQ(record->GetItem(-1), nullptr);
}

TEST(MemoTypeTest, MemoLetters) {
  for (char type : std::string("MBGOP")) EXPECT_TRUE(is_memo_type(type)) << type;
  for (char type : std::string("CNDLF")) EXPECT_FALSE(is_memo_type(type)) << type;
}

}  // namespace

}  // namespace record_descr_test
