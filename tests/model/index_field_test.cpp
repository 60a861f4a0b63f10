// Index members: elements made from fields, loading from and storing into a member row, and the
// key texts of both forms built from member sets.

#include "model/index_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace index_field_test {

namespace {

// A field as the dictionary would answer it.
struct tFakeField : public tIndexFieldSource {
  int32_t id = 1;
  std::string name = "NAME";
  char type = 'C';
  int32_t length = 30;
  int32_t decimals = 0;
  bool key = false;
  bool xBase = true;
  bool vfp = false;
  bool subPart = false;

  int32_t GetId() override { return id; }
  tTmpStr GetName() override { return tString(name.c_str()); }
  char GetType() override { return type; }
  int32_t GetLen() override { return length; }
  int32_t GetDec() override { return decimals; }
  bool IsKey() override { return key; }
  bool IsObject() override { return false; }
  bool IsEntityXBase() override { return xBase; }
  bool IsEntityVfp() override { return vfp; }
  tTmpStr GetTypeText() override { return tString((name + ":" + type).c_str()); }
  bool HasTypeSubPart() override { return subPart; }
};

tFakeField make_field(const char* name, char type, int32_t length, int32_t decimals = 0) {
  tFakeField field;
  field.name = name;
  field.type = type;
  field.length = length;
  field.decimals = decimals;
  return field;
}

// A member row: columns by name, texts and numbers kept apart.
struct tFakeMember : public tIndexMemberRecord {
  std::map<std::string, std::string> texts;
  std::map<std::string, int32_t> numbers;

  int32_t RecordNumber() override { return 7; }
  tTmpStr ReadText(const char* column) override {
    auto found = texts.find(column);
    return found == texts.end() ? tString() : tString(found->second.c_str());
  }
  int32_t ReadNumber(const char* column) override {
    auto found = numbers.find(column);
    return found == numbers.end() ? 0 : found->second;
  }
  bool WriteText(const char* column, const tStr& value) override {
    texts[column] = value.Str();
    return true;
  }
  bool WriteNumber(const char* column, int32_t value) override {
    numbers[column] = value;
    return true;
  }
};

using tSetup = std::function<void(tIndexField&)>;

struct tMember {
  tFakeField field;
  tSetup setup;  // may be empty
};

struct tKeyCase {
  const char* label;
  bool xBase;
  std::vector<tMember> members;
  const char* expected;
};

// Appends every member in order to an empty text, as the users of the elements do.
std::string build_key(const std::vector<tMember>& members, bool xBase) {
  tString key;
  for (tMember member : members) {
    member.field.xBase = xBase;
    tIndexField element(&member.field, "", "");
    if (member.setup) member.setup(element);
    element.AppendKeyText(key, false);
  }
  return key.Str();
}

tSetup flag(int32_t bit) {
  return [bit](tIndexField& element) { element.SetFlag(bit, true); };
}

const tFakeField kName = make_field("NAME", 'C', 30);
const tFakeField kBorn = make_field("BORN", 'D', 8);
const tFakeField kStamp = make_field("STAMP", 'T', 8);
const tFakeField kAmount = make_field("AMOUNT", 'N', 10, 2);
const tFakeField kCount = make_field("COUNT", 'N', 10, 0);
const tFakeField kActive = make_field("ACTIVE", 'L', 1);
const tFakeField kMemo = make_field("NOTES", 'M', 10);

TEST(IndexFieldKeyText, BuildsBothFormsFromMemberSets) {
  const std::vector<tKeyCase> cases = {
      // numeric conversions
      {"str with decimals", true, {{kAmount, {}}, {kName, {}}}, "STR(AMOUNT,10,2)+NAME"},
      {"str without decimals", true, {{kCount, {}}, {kName, {}}}, "STR(COUNT,10)+NAME"},
      {"str without arguments",
       true,
       {{kAmount, [](tIndexField& e) { e.SetStr(true, -1, 99); }}, {kName, {}}},
       "STR(AMOUNT)+NAME"},
      {"str of its own", true, {{kAmount, [](tIndexField& e) { e.SetStr(true, 8, 3); }}}, "STR(AMOUNT,8,3)"},
      {"str length 0 takes the field's",
       true,
       {{kAmount, [](tIndexField& e) { e.SetStr(true, 0, 5); }}},
       "STR(AMOUNT,10,2)"},
      {"str own decimals 99",
       true,
       {{kAmount, [](tIndexField& e) { e.SetStr(true, 12, 99); }}},
       "STR(AMOUNT,12)"},
      {"bintoc with size",
       true,
       {{kAmount, [](tIndexField& e) { e.SetBinToC(true, 4); }}},
       "BINTOC(AMOUNT,4)"},
      {"bintoc without size",
       true,
       {{kAmount, [](tIndexField& e) { e.SetBinToC(true, 0); }}},
       "BINTOC(AMOUNT)"},
      {"currency takes 15 and 4", true, {{make_field("PRICE", 'Y', 8, 0), {}}}, "STR(PRICE,15,4)"},
      {"integer takes 10", true, {{make_field("QTY", 'I', 4, 0), {}}}, "STR(QTY,10)"},
      {"double takes 15", true, {{make_field("RATE", 'B', 8, 3), {}}}, "STR(RATE,15,3)"},
      {"float", true, {{make_field("F1", 'F', 6, 1), {}}}, "STR(F1,6,1)"},
      {"upper on numeric dropped", true, {{kAmount, flag(tIndexField::kFlagUpper)}}, "STR(AMOUNT,10,2)"},
      // dates
      {"date", true, {{kBorn, {}}, {kName, {}}}, "DTOS(BORN)+NAME"},
      {"date dtoc", true, {{kBorn, flag(tIndexField::kFlagDtoc)}}, "DTOC(BORN)"},
      {"date ttoc wins",
       true,
       {{kBorn,
         [](tIndexField& e) {
           e.SetFlag(tIndexField::kFlagTtoc, true);
           e.SetFlag(tIndexField::kFlagDtoc, true);
         }}},
       "TTOC(BORN,1)"},
      {"datetime", true, {{kStamp, {}}}, "TTOC(STAMP,1)"},
      {"datetime dtos", true, {{kStamp, flag(tIndexField::kFlagDtos)}}, "DTOS(STAMP)"},
      {"datetime dtoc", true, {{kStamp, flag(tIndexField::kFlagDtoc)}}, "DTOC(STAMP)"},
      // logical
      {"logical", true, {{kActive, {}}}, "IIF(ACTIVE,\"T\",\"F\")"},
      {"logical ignores text conversions",
       true,
       {{kActive,
         [](tIndexField& e) {
           e.SetFlag(tIndexField::kFlagUpper, true);
           e.SetSubStr(true, 1, 1);
           e.SetLeft(true, 1);
           e.SetPadR(true, 3, "'X'");
         }}},
       "IIF(ACTIVE,\"T\",\"F\")"},
      // text conversions
      {"upper and date",
       true,
       {{kName, flag(tIndexField::kFlagUpper)}, {kBorn, {}}},
       "UPPER(NAME)+DTOS(BORN)"},
      {"lower on memo", true, {{kMemo, flag(tIndexField::kFlagLower)}}, "LOWER(NOTES)"},
      {"nvl inside upper",
       true,
       {{kName,
         [](tIndexField& e) {
           e.SetNvl(true, "'X'");
           e.SetFlag(tIndexField::kFlagUpper, true);
         }}},
       "UPPER(NVL(NAME,'X'))"},
      {"nvl on a number",
       true,
       {{kAmount, [](tIndexField& e) { e.SetNvl(true, "0"); }}},
       "STR(NVL(AMOUNT,0),10,2)"},
      {"substr", true, {{kName, [](tIndexField& e) { e.SetSubStr(true, 2, 5); }}}, "SUBSTR(NAME,2,5)"},
      {"substr to the end",
       true,
       {{kName, [](tIndexField& e) { e.SetSubStr(true, 3, 0); }}},
       "SUBSTR(NAME,3)"},
      {"left", true, {{kName, [](tIndexField& e) { e.SetLeft(true, 5); }}}, "LEFT(NAME,5)"},
      {"padr", true, {{kName, [](tIndexField& e) { e.SetPadR(true, 40, ""); }}}, "PADR(NAME,40)"},
      {"padr with fill",
       true,
       {{kName, [](tIndexField& e) { e.SetPadR(true, 40, "'*'"); }}},
       "PADR(NAME,40,'*')"},
      {"wrappings in fixed order",
       true,
       {{kName,
         [](tIndexField& e) {
           e.SetPadR(true, 20, "");
           e.SetLeft(true, 8);
           e.SetSubStr(true, 1, 10);
           e.SetFlag(tIndexField::kFlagUpper, true);
         }}},
       "PADR(LEFT(SUBSTR(UPPER(NAME),1,10),8),20)"},
      {"desc has no effect in xbase", true, {{kName, flag(tIndexField::kFlagDesc)}}, "NAME"},
      // column lists
      {"list with desc",
       false,
       {{kName, {}}, {make_field("CITY", 'C', 20), flag(tIndexField::kFlagDesc)}},
       "NAME , CITY [DESC]"},
      {"list ignores xbase conversions",
       false,
       {{kAmount,
         [](tIndexField& e) {
           e.SetStr(true, 5, 1);
           e.SetFlag(tIndexField::kFlagUpper, true);
         }},
        {kBorn, {}}},
       "AMOUNT , BORN"},
  };
  for (const tKeyCase& keyCase : cases) {
    EXPECT_EQ(build_key(keyCase.members, keyCase.xBase), keyCase.expected) << keyCase.label;
  }
}

TEST(IndexFieldKeyText, ListPrefixFollowsTheSubPartOfTheType) {
  struct tPrefixCase {
    int32_t fieldLength;
    bool subPart;
    int32_t left;
    const char* expected;
    bool leftAfter;
    int32_t lengthAfter;
  };
  const std::vector<tPrefixCase> cases = {
      {30, true, 40, "NAME(29)", true, 29},  // clamped below the field's length and kept
      {30, true, 30, "NAME(29)", true, 29}, {30, true, 10, "NAME(10)", true, 10},
      {1, true, 5, "NAME(5)", true, 5},  // a field of length 1 is not clamped
      {30, false, 10, "NAME", false, 0},
  };
  for (const tPrefixCase& prefixCase : cases) {
    tFakeField field = make_field("NAME", 'C', prefixCase.fieldLength);
    field.xBase = false;
    field.subPart = prefixCase.subPart;
    tIndexField element(&field, "", "");
    element.SetLeft(true, prefixCase.left);
    tString key;
    element.AppendKeyText(key, false);
    EXPECT_STREQ(key.Str(), prefixCase.expected);
    int32_t length = 0;
    EXPECT_EQ(element.GetLeft(length), prefixCase.leftAfter) << prefixCase.expected;
    EXPECT_EQ(length, prefixCase.lengthAfter) << prefixCase.expected;
  }
}

TEST(IndexFieldKeyText, UpperOnANonTextMemberIsSwitchedOff) {
  tFakeField field = kBorn;
  tIndexField element(&field, "", "");
  element.SetFlag(tIndexField::kFlagUpper, true);
  element.SetFlag(tIndexField::kFlagLower, true);
  tString key;
  element.AppendKeyText(key, false);
  EXPECT_STREQ(key.Str(), "DTOS(BORN)");
  EXPECT_FALSE(element.HasFlag(tIndexField::kFlagUpper));
  EXPECT_FALSE(element.HasFlag(tIndexField::kFlagLower));
}

TEST(IndexFieldKeyText, SecondNameAndNameText) {
  tFakeField field = kName;
  tIndexField element(&field, "", "");
  element.SetSecondName("PARENT_NAME");
  element.SetFlag(tIndexField::kFlagUpper, true);
  tString key = "CODE";
  element.AppendKeyText(key, true);
  EXPECT_STREQ(key.Str(), "CODE+UPPER(PARENT_NAME)");

  tString text;
  element.GetNameText(text, false);
  EXPECT_STREQ(text.Str(), "NAME");
  element.SetNvl(true, "''");
  element.GetNameText(text, true);
  EXPECT_STREQ(text.Str(), "NVL(PARENT_NAME,'')");
}

TEST(IndexField, MadeFromAFieldOrUnknown) {
  tIndexField unknown(nullptr, "", "");
  EXPECT_EQ(unknown.GetFieldId(), -1);
  EXPECT_STREQ(unknown.GetName().Str(), "Unknown");
  EXPECT_EQ(unknown.GetType(), 'C');
  EXPECT_EQ(unknown.GetLength(), 10);
  EXPECT_EQ(unknown.GetDecimals(), 0);
  EXPECT_FALSE(unknown.IsKey());

  tFakeField field = make_field("ADDR", 'C', 40);
  field.id = 42;
  field.key = true;
  field.xBase = false;
  field.vfp = true;
  field.subPart = true;
  tIndexField attribute(&field, "11|12|", "STREET.NO");
  EXPECT_EQ(attribute.GetFieldId(), 42);
  EXPECT_STREQ(attribute.GetName().Str(), "ADDR.STREET.NO");
  EXPECT_STREQ(attribute.GetAttrPath().Str(), "11|12|");
  EXPECT_STREQ(attribute.GetTypeText().Str(), "ADDR:C");
  EXPECT_TRUE(attribute.IsKey());
  EXPECT_FALSE(attribute.IsXBase());
  EXPECT_TRUE(attribute.IsVfp());
  EXPECT_TRUE(attribute.HasSubPart());
  EXPECT_TRUE(attribute.IsPlain());
  EXPECT_EQ(attribute.GetNumber(), 0);
}

TEST(IndexField, PlainMeansNoConversionButNvl) {
  const std::vector<std::pair<tSetup, bool>> cases = {
      {[](tIndexField&) {}, true},
      {[](tIndexField& e) { e.SetNvl(true, "0"); }, true},
      {[](tIndexField& e) { e.SetStr(true, 5, 0); }, false},
      {[](tIndexField& e) { e.SetSubStr(true, 1, 2); }, false},
      {[](tIndexField& e) { e.SetBinToC(true, 0); }, false},
      {[](tIndexField& e) { e.SetLeft(true, 3); }, false},
      {[](tIndexField& e) { e.SetPadR(true, 3, ""); }, false},
      {flag(tIndexField::kFlagDesc), false},
      {flag(tIndexField::kFlagTtoc), false},
  };
  for (size_t index = 0; index < cases.size(); ++index) {
    tFakeField field = kName;
    tIndexField element(&field, "", "");
    cases[index].first(element);
    EXPECT_EQ(element.IsPlain(), cases[index].second) << "case " << index;
  }
}

TEST(IndexField, GettersLeaveOutputsAloneWhenOff) {
  tFakeField field = kName;
  tIndexField element(&field, "", "");
  int32_t first = -5;
  int32_t second = -6;
  tString text = "kept";
  EXPECT_FALSE(element.GetStr(first, second));
  EXPECT_FALSE(element.GetSubStr(first, second));
  EXPECT_FALSE(element.GetBinToC(first));
  EXPECT_FALSE(element.GetLeft(first));
  EXPECT_FALSE(element.GetNvl(text));
  EXPECT_FALSE(element.GetPadR(second, text));
  EXPECT_EQ(first, -5);
  EXPECT_EQ(second, -6);
  EXPECT_STREQ(text.Str(), "kept");
}

TEST(IndexFieldMember, StoreThenLoadKeepsEveryConversion) {
  tFakeField field = kName;
  tIndexField stored(&field, "3|", "");
  stored.SetStr(true, 12, 99);
  stored.SetSubStr(true, 2, 4);
  stored.SetBinToC(true, 8);
  stored.SetNvl(true, "'-'");
  stored.SetLeft(true, 6);
  stored.SetPadR(true, 9, "'.'");
  stored.SetFlag(tIndexField::kFlagUpper, true);
  stored.SetFlag(tIndexField::kFlagDesc, true);
  stored.SetFlag(tIndexField::kFlagTtoc, true);
  stored.SetNumber(3);

  tFakeMember member;
  member.numbers["FLAGS"] = 2 | 256 | tIndexField::kFlagLower;  // unknown bits and a stale LOWER
  ASSERT_TRUE(stored.StoreTo(member));
  EXPECT_EQ(member.numbers["FLAGS"],
            2 | 256 | tIndexField::kFlagUpper | tIndexField::kFlagDesc | tIndexField::kFlagTtoc);
  EXPECT_EQ(member.texts["STR"], "T");
  EXPECT_EQ(member.numbers["NUMBER"], 3);
  EXPECT_EQ(member.texts["OBJ_ATTR"], "3|");

  tIndexField loaded(&field, "", "");
  loaded.LoadFrom(member);
  int32_t first = 0;
  int32_t second = 0;
  tString text;
  ASSERT_TRUE(loaded.GetStr(first, second));
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 99);
  ASSERT_TRUE(loaded.GetSubStr(first, second));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 4);
  ASSERT_TRUE(loaded.GetBinToC(first));
  EXPECT_EQ(first, 8);
  ASSERT_TRUE(loaded.GetNvl(text));
  EXPECT_STREQ(text.Str(), "'-'");
  ASSERT_TRUE(loaded.GetLeft(first));
  EXPECT_EQ(first, 6);
  ASSERT_TRUE(loaded.GetPadR(first, text));
  EXPECT_EQ(first, 9);
  EXPECT_STREQ(text.Str(), "'.'");
  EXPECT_TRUE(loaded.HasFlag(tIndexField::kFlagUpper));
  EXPECT_TRUE(loaded.HasFlag(tIndexField::kFlagDesc));
  EXPECT_TRUE(loaded.HasFlag(tIndexField::kFlagTtoc));
  EXPECT_FALSE(loaded.HasFlag(tIndexField::kFlagLower));
  EXPECT_STREQ(loaded.GetAttrPath().Str(), "3|");
  EXPECT_EQ(loaded.GetMemberRecord(), 7);
}

TEST(IndexFieldMember, LoadReadsValuesOnlyUnderATrueLogical) {
  tFakeMember member;
  for (const char* column : {"STR", "SUB_STR", "BINTOC", "NVL", "LEFT", "PADR"}) member.texts[column] = "F";
  member.texts["LEFT"] = "";  // neither "T" nor "F"
  member.numbers = {{"STRLEN", 5},     {"STRDEC", 1},   {"SUBPOS", 2},  {"SUBLEN", 3},
                    {"BINTOC_SIZ", 4}, {"LEFT_LEN", 6}, {"PADR_LEN", 7}};
  member.texts["NVL_EXPR"] = "'X'";

  tFakeField field = kName;
  tIndexField element(&field, "", "");
  element.SetStr(true, 1, 1);  // loading starts from no conversions
  element.LoadFrom(member);
  EXPECT_TRUE(element.IsPlain());
  tString text;
  EXPECT_FALSE(element.GetNvl(text));
}

TEST(IndexFieldMember, ResetSwitchesEverythingOff) {
  tFakeField field = kName;
  tIndexField element(&field, "", "");
  element.SetNvl(true, "'X'");
  element.SetPadR(true, 3, "'.'");
  element.SetFlag(tIndexField::kFlagDtoc, true);
  element.SetNumber(2);
  element.SetMemberRecord(9);
  element.Reset();
  EXPECT_TRUE(element.IsPlain());
  EXPECT_EQ(element.GetNumber(), 0);
  EXPECT_EQ(element.GetMemberRecord(), 0);
  tString text;
  element.GetNameText(text, false);
  EXPECT_STREQ(text.Str(), "NAME");
}

TEST(IndexFieldList, FindsByIdAndPathOrByName) {
  tFakeField plain = make_field("Name", 'C', 10);
  plain.id = 5;
  tFakeField object = make_field("ADDR", 'C', 10);
  object.id = 6;
  tIndexFieldList list;
  tIndexField* first = new tIndexField(&plain, "", "");
  tIndexField* street = new tIndexField(&object, "1|", "STREET");
  tIndexField* zip = new tIndexField(&object, "2|", "ZIP");
  list.Add(first);
  list.Add(street);
  list.Add(zip);

  EXPECT_EQ(list.Find(5, ""), first);
  EXPECT_EQ(list.Find(6, "2|"), zip);
  EXPECT_EQ(list.Find(6, ""), nullptr);
  EXPECT_EQ(list.Find(6, "2"), nullptr);
  EXPECT_EQ(list.FindByName("NAME"), first);
  EXPECT_EQ(list.FindByName("addr.street"), street);
  EXPECT_EQ(list.FindByName("ADDR"), nullptr);
}

}  // namespace

}  // namespace index_field_test
