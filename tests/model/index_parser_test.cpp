// Index key parser: xBase expressions and column lists read back into members, the round trip
// through the key text, refusals, storing the members and the primary/foreign-key answers.

#include "model/index_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace index_parser_test {

namespace {

struct tFieldRow : public tIndexFieldSource {
  int32_t id = 0;
  std::string name;
  char type = 'C';
  int32_t length = 10;
  int32_t decimals = 0;
  bool key = false;
  bool object = false;
  bool xBase = true;
  bool typeFound = true;                                       // an object field's data object type exists
  std::vector<std::pair<std::string, std::string>> attrPaths;  // path, path name

  int32_t GetId() override { return id; }
  tTmpStr GetName() override { return tString(name.c_str()); }
  char GetType() override { return type; }
  int32_t GetLen() override { return length; }
  int32_t GetDec() override { return decimals; }
  bool IsKey() override { return key; }
  bool IsObject() override { return object; }
  bool IsEntityXBase() override { return xBase; }
  bool IsEntityVfp() override { return false; }
  tTmpStr GetTypeText() override { return tString(name.c_str()); }
  bool HasTypeSubPart() override { return true; }
};

struct tMemberRow : public tIndexMemberRecord {
  int32_t record = 0;
  int32_t fieldId = 0;
  std::map<std::string, std::string> texts;
  std::map<std::string, int32_t> numbers;

  int32_t RecordNumber() override { return record; }
  tTmpStr ReadText(const char* column) override { return tString(texts[column].c_str()); }
  int32_t ReadNumber(const char* column) override { return numbers[column]; }
  bool WriteText(const char* column, const tStr& value) override {
    texts[column] = value.Str();
    return true;
  }
  bool WriteNumber(const char* column, int32_t value) override {
    numbers[column] = value;
    return true;
  }
};

// Hands out a copy of a stored row; the copy writes back into the index's rows when it goes.
struct tMemberHandle : public tMemberRow {
  std::vector<tMemberRow>* rows = nullptr;
  ~tMemberHandle() override { (*rows)[static_cast<size_t>(record - 1)] = *this; }
};

// An entity with fields and one index.
struct tFakeIndex : public tIndexSite {
  bool xBase = true;
  std::vector<tFieldRow> fields;
  std::set<std::pair<int32_t, int32_t>> foreignKeys;  // (field id, relationship id)
  std::vector<tMemberRow> members;
  std::map<std::string, std::string> columns;
  int32_t appendLimit = 1000;  // appends beyond this fail

  bool IsXBase() override { return xBase; }
  int32_t GetFieldCount() override { return static_cast<int32_t>(fields.size()); }
  tIndexFieldSource* GetField(int32_t position) override {
    tFieldRow& field = fields[static_cast<size_t>(position - 1)];
    field.xBase = xBase;
    return &field;
  }
  bool GetAttrPaths(int32_t position, tStringList& paths, tStringList& names) override {
    const tFieldRow& field = fields[static_cast<size_t>(position - 1)];
    if (!field.typeFound) return false;
    for (const auto& [path, name] : field.attrPaths) {
      paths.Add(path.c_str());
      names.Add(name.c_str());
    }
    return true;
  }
  bool IsForeignKeyField(int32_t fieldId, int32_t relationId) override {
    return foreignKeys.count({fieldId, relationId}) != 0;
  }
  bool DeleteMembers() override {
    members.clear();
    return true;
  }
  std::unique_ptr<tIndexMemberRecord> AppendMember(int32_t fieldId) override {
    if (static_cast<int32_t>(members.size()) >= appendLimit) return nullptr;
    tMemberRow row;
    row.record = static_cast<int32_t>(members.size()) + 1;
    row.fieldId = fieldId;
    members.push_back(row);
    auto handle = std::make_unique<tMemberHandle>();
    static_cast<tMemberRow&>(*handle) = row;
    handle->rows = &members;
    return handle;
  }
  bool WriteText(const char* column, const tStr& value) override {
    columns[column] = value.Str();
    return true;
  }
};

tFieldRow field_row(int32_t id, const char* name, char type, int32_t length, int32_t decimals = 0,
                    bool key = false) {
  tFieldRow row;
  row.id = id;
  row.name = name;
  row.type = type;
  row.length = length;
  row.decimals = decimals;
  row.key = key;
  return row;
}

// ID and NAME make the primary key; ADDR is object-typed with two indexable attributes.
tFakeIndex make_index(bool xBase) {
  tFakeIndex index;
  index.xBase = xBase;
  index.fields = {field_row(1, "ID", 'N', 6, 0, true), field_row(2, "NAME", 'C', 30, 0, true),
                  field_row(3, "BORN", 'D', 8),        field_row(4, "AMOUNT", 'N', 10, 2),
                  field_row(5, "ACTIVE", 'L', 1),      field_row(6, "STAMP", 'T', 8),
                  field_row(7, "CITY", 'C', 20),       field_row(8, "ADDR", 'C', 40)};
  index.fields[7].object = true;
  index.fields[7].attrPaths = {{"81|", "STREET"}, {"82|", "ZIP"}};
  return index;
}

struct tRoundTrip {
  const char* key;
  int32_t elements;
  const char* rebuilt;
  bool unchanged;
};

TEST(IndexParserXBase, ParsesAndRebuildsKeys) {
  const std::vector<tRoundTrip> cases = {
      {"UPPER(NAME)+DTOS(BORN)", 2, "UPPER(NAME)+DTOS(BORN)", true},
      {"upper( name ) + dtos(born)", 2, "UPPER(NAME)+DTOS(BORN)", false},
      {"STR(AMOUNT,10,2)+NAME", 2, "STR(AMOUNT,10,2)+NAME", true},
      {"STR(AMOUNT,10,2)", 1, "AMOUNT", false},
      {"STR(AMOUNT)", 1, "STR(AMOUNT)", true},
      {"STR(AMOUNT,12)+ID", 2, "STR(AMOUNT,12)+STR(ID,6)", false},
      {"STR(AMOUNT , 8 , 1)", 1, "STR(AMOUNT,8,1)", false},
      {"NAME", 1, "NAME", true},
      {"BORN", 1, "BORN", true},
      {"DTOS(BORN)", 1, "DTOS(BORN)", true},
      {"DTOC(BORN)+TTOC(STAMP,1)", 2, "DTOC(BORN)+TTOC(STAMP,1)", true},
      {"TTOC(BORN)", 1, "TTOC(BORN,1)", false},
      {"DTOS(STAMP)+ID", 2, "DTOS(STAMP)+STR(ID,6)", false},
      {"UPPER(SUBSTR(NAME,1,10))", 1, "SUBSTR(UPPER(NAME),1,10)", false},
      {"SUBSTR(UPPER(NAME),1,10)", 1, "SUBSTR(UPPER(NAME),1,10)", true},
      {"SUBSTR(NAME,4)", 1, "SUBSTR(NAME,4)", true},
      {"IIF(ACTIVE,\"T\",\"F\")", 1, "IIF(ACTIVE,\"T\",\"F\")", true},
      {"IF(ACTIVE , \"F\" , \"T\")+NAME", 2, "IIF(ACTIVE,\"T\",\"F\")+NAME", false},
      {"UPPER(NVL(NAME,'X'))", 1, "UPPER(NVL(NAME,'X'))", true},
      {"NVL(NAME,TRIM(CITY))", 1, "NVL(NAME,TRIM(CITY))", true},
      {"NVL(NAME,')')+STR(ID,6)", 2, "NVL(NAME,')')+STR(ID,6)", true},
      {"LEFT(NAME,5)+BINTOC(AMOUNT,4)", 2, "LEFT(NAME,5)+BINTOC(AMOUNT,4)", true},
      {"BINTOC(ID)+CITY", 2, "BINTOC(ID)+CITY", true},
      {"PADR(NAME,40)+CITY", 2, "PADR(NAME,40)+CITY", true},
      {"PADR(LOWER(NAME),40, '*' )+CITY", 2, "PADR(LOWER(NAME),40,'*')+CITY", false},
  };
  tFakeIndex index = make_index(true);
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  EXPECT_EQ(parser.Separator(), '+');
  for (const tRoundTrip& trip : cases) {
    ASSERT_TRUE(parser.Parse(trip.key)) << trip.key;
    EXPECT_EQ(parser.ParsedElements().Count(), trip.elements) << trip.key;
    EXPECT_STREQ(parser.BuildKeyText().Str(), trip.rebuilt) << trip.key;
    EXPECT_EQ(parser.IsUnchanged(), trip.unchanged) << trip.key;
    // The rebuilt text parses back to the same text.
    const tString rebuilt = parser.BuildKeyText();
    ASSERT_TRUE(parser.Parse(rebuilt)) << rebuilt.Str();
    EXPECT_STREQ(parser.BuildKeyText().Str(), rebuilt.Str());
  }
}

TEST(IndexParserXBase, RecordsTheConversionsOnTheElements) {
  tFakeIndex index = make_index(true);
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  ASSERT_TRUE(parser.Parse("UPPER(NAME)+DTOS(BORN)+STR(AMOUNT)"));
  tIndexFieldList& parsed = parser.ParsedElements();
  EXPECT_STREQ(parsed.At(1)->GetName().Str(), "NAME");
  EXPECT_TRUE(parsed.At(1)->HasFlag(tIndexField::kFlagUpper));
  EXPECT_STREQ(parsed.At(2)->GetName().Str(), "BORN");
  EXPECT_TRUE(parsed.At(2)->HasFlag(tIndexField::kFlagDtos));
  int32_t length = 0;
  int32_t decimals = 0;
  ASSERT_TRUE(parsed.At(3)->GetStr(length, decimals));
  EXPECT_EQ(length, -1);
  EXPECT_EQ(decimals, 99);

  // A new parse starts from unconverted elements.
  ASSERT_TRUE(parser.Parse("NAME+AMOUNT"));
  EXPECT_TRUE(parser.ParsedElements().At(1)->IsPlain());
  EXPECT_FALSE(parser.ParsedElements().At(2)->GetStr(length, decimals));

  ASSERT_TRUE(parser.Parse("UPPER(NAME)+LEFT(CITY,3)"));
  parser.ResetElements();
  EXPECT_TRUE(parser.ParsedElements().At(1)->IsPlain());
  EXPECT_TRUE(parser.ParsedElements().At(2)->IsPlain());
}

TEST(IndexParserXBase, RefusesKeysThatDoNotParse) {
  const std::vector<const char*> keys = {
      "",
      "NAME+NAME",                // a field twice
      "UPPER(NAME)+LOWER(NAME)",  // the same through functions
      "NOSUCH",                   // unknown field
      "TRIM(NAME)",               // unknown function
      "UPPER(NAME",               // missing ")"
      "NAME CITY",                // text after the last element
      "NAME+",                    // nothing after "+"
      "STR(AMOUNT,)",             // comma without a number
      "STR(AMOUNT,10,)",
      "STR(AMOUNT,X)",
      "STR(AMOUNT,9999999999)",  // too long to be a width
      "SUBSTR(NAME)",            // position required
      "PADR(NAME)",              // length required
      "IIF(NAME,\"T\",\"F\")",   // not logical
      "IIF(ACTIVE,\"T\")",       // one tail only
      "IIF(ACTIVE,\"T\",\"T\")",
      "DTOS(NAME)",  // not a date
      "DTOC(AMOUNT)",
      "TTOC(CITY,1)",
      "NVL(NAME,'X'",  // no closing parenthesis
      "NVL(NAME)",
      "PADR(NAME,10,'*'",
      "ADDR",  // attributes are not reachable by a word
      "(NAME)",
      "123",
  };
  tFakeIndex index = make_index(true);
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  for (const char* key : keys) EXPECT_FALSE(parser.Parse(key)) << key;
}

TEST(IndexParserList, ParsesColumnLists) {
  const std::vector<tRoundTrip> cases = {
      {"NAME , CITY [DESC]", 2, "NAME , CITY [DESC]", true},
      {"name,city [desc]", 2, "NAME , CITY [DESC]", false},
      {"NAME(10)", 1, "NAME(10)", true},
      {"NAME (40) [DESC], ID", 2, "NAME(29) [DESC] , ID", false},  // prefix clamped below 30
      {"NAME(0)", 1, "NAME", false},
      {"ADDR.ZIP , ID,", 2, "ADDR.ZIP , ID", false},
      {"  CITY  ", 1, "CITY", true},
  };
  tFakeIndex index = make_index(false);
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  EXPECT_EQ(parser.Separator(), ',');
  for (const tRoundTrip& trip : cases) {
    ASSERT_TRUE(parser.Parse(trip.key)) << trip.key;
    EXPECT_EQ(parser.ParsedElements().Count(), trip.elements) << trip.key;
    EXPECT_STREQ(parser.BuildKeyText().Str(), trip.rebuilt) << trip.key;
    EXPECT_EQ(parser.IsUnchanged(), trip.unchanged) << trip.key;
  }

  ASSERT_TRUE(parser.Parse("NAME , CITY [DESC]"));
  EXPECT_FALSE(parser.ParsedElements().At(1)->HasFlag(tIndexField::kFlagDesc));
  EXPECT_TRUE(parser.ParsedElements().At(2)->HasFlag(tIndexField::kFlagDesc));
  ASSERT_TRUE(parser.Parse("NAME(10)"));
  int32_t prefix = 0;
  ASSERT_TRUE(parser.ParsedElements().At(1)->GetLeft(prefix));
  EXPECT_EQ(prefix, 10);

  for (const char* key : {"", "   ", "NOSUCH", "NAME,,CITY", ",", "NAME , NAME", "ADDR", "UPPER(NAME)"}) {
    EXPECT_FALSE(parser.Parse(key)) << key;
  }
}

TEST(IndexParser, LoadsOneElementPerFieldOrAttribute) {
  tFakeIndex index = make_index(false);
  index.fields.push_back(field_row(9, "GONE", 'C', 10));
  index.fields.back().object = true;
  index.fields.back().typeFound = false;
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  tIndexFieldList& known = parser.KnownElements();
  ASSERT_EQ(known.Count(), 9);  // seven plain fields, two attributes of ADDR, none of GONE
  EXPECT_STREQ(known.At(8)->GetName().Str(), "ADDR.STREET");
  EXPECT_STREQ(known.At(8)->GetAttrPath().Str(), "81|");
  EXPECT_STREQ(known.At(9)->GetName().Str(), "ADDR.ZIP");
  EXPECT_EQ(known.At(9)->GetFieldId(), 8);

  // Loading again replaces the elements, also while a parse holds some of them.
  ASSERT_TRUE(parser.Parse("ID , NAME"));
  parser.LoadFields();
  EXPECT_EQ(parser.KnownElements().Count(), 9);
  EXPECT_EQ(parser.ParsedElements().Count(), 0);
}

TEST(IndexParser, StoresTheParsedElementsAsMembers) {
  tFakeIndex index = make_index(true);
  index.members.resize(5);  // an older member set
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  ASSERT_TRUE(parser.Parse("UPPER(NAME)+DTOS(BORN)+STR(AMOUNT,8)"));
  ASSERT_TRUE(parser.StoreElements());

  ASSERT_EQ(index.members.size(), 3u);
  const std::vector<int32_t> fieldIds = {2, 3, 4};
  for (size_t position = 0; position < 3; ++position) {
    EXPECT_EQ(index.members[position].fieldId, fieldIds[position]);
    EXPECT_EQ(index.members[position].numbers["NUMBER"], static_cast<int32_t>(position) + 1);
  }
  EXPECT_EQ(index.members[0].numbers["FLAGS"], tIndexField::kFlagUpper);
  EXPECT_EQ(index.members[2].texts["STR"], "T");
  EXPECT_EQ(index.members[2].numbers["STRLEN"], 8);
  EXPECT_EQ(index.columns["INDEX_KEY"], "UPPER(NAME)+DTOS(BORN)+STR(AMOUNT,8)");
  EXPECT_EQ(index.columns["EXP_BUILD"], "T");

  // A member that cannot be appended fails the store instead of passing it as done.
  index.appendLimit = 1;
  index.columns.clear();
  EXPECT_FALSE(parser.StoreElements());
  EXPECT_EQ(index.columns.count("EXP_BUILD"), 0u);
}

TEST(IndexParser, AnswersPrimaryAndForeignKeys) {
  struct tKeyAnswer {
    const char* key;
    bool primary;
    bool foreign;  // of relationship 50: CITY and BORN
  };
  const std::vector<tKeyAnswer> cases = {
      {"ID , NAME", true, false},
      {"NAME , ID", true, false},
      {"ID", false, false},                // only some of the key
      {"ID , NAME , CITY", false, false},  // the key and one more
      {"CITY , BORN", false, true},
      {"BORN", false, false},
      {"BORN , CITY , ID", false, false},
  };
  tFakeIndex index = make_index(false);
  index.foreignKeys = {{7, 50}, {3, 50}, {1, 60}};
  tIndexParser parser(&index, nullptr);
  parser.LoadFields();
  for (const tKeyAnswer& answer : cases) {
    ASSERT_TRUE(parser.Parse(answer.key)) << answer.key;
    EXPECT_EQ(parser.IsPrimaryKey(), answer.primary) << answer.key;
    EXPECT_EQ(parser.IsForeignKey(50), answer.foreign) << answer.key;
  }
  ASSERT_TRUE(parser.Parse("ID"));
  EXPECT_TRUE(parser.IsForeignKey(60));
  EXPECT_FALSE(parser.IsForeignKey(70));  // a relationship without foreign-key fields

  // An entity without key fields has no primary key to match.
  tFakeIndex keyless = make_index(false);
  for (tFieldRow& field : keyless.fields) field.key = false;
  tIndexParser keylessParser(&keyless, nullptr);
  keylessParser.LoadFields();
  ASSERT_TRUE(keylessParser.Parse("CITY"));
  EXPECT_FALSE(keylessParser.IsPrimaryKey());
}

TEST(IndexParser, SwitchesGrammarWithTheIndex) {
  tFakeIndex xBaseIndex = make_index(true);
  tFakeIndex listIndex = make_index(false);
  tIndexParser parser(&xBaseIndex, nullptr);
  parser.LoadFields();
  EXPECT_FALSE(parser.Parse("NAME , CITY"));
  parser.SetIndex(&listIndex);
  parser.LoadFields();
  EXPECT_TRUE(parser.Parse("NAME , CITY"));
  EXPECT_FALSE(parser.IsXBase());
  EXPECT_STREQ(kNameBracketOpen, "{");
  EXPECT_STREQ(kNameBracketClose, "}");
}

}  // namespace

}  // namespace index_parser_test
