#include "platform/xbase/expression.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/text/utf8.h"

namespace expression_test {

namespace {

// A record held in memory: one stored byte string per field.
class tMemoryRecord : public tXbExprRecord {
 public:
  std::vector<std::string> bytes;
  bool deleted = false;
  int32_t recordNumber = 0;

  std::string_view FieldBytes(int32_t fieldIndex) const override {
    return bytes.at(static_cast<std::size_t>(fieldIndex));
  }
  bool IsDeleted() const override { return deleted; }
  int32_t RecordNumber() const override { return recordNumber; }
};

template <typename T>
std::string binary_bytes(T value) {
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// One small table: every field type an expression reads.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    fields_ = {
        {"NAME", 'C', 10, 0}, {"CODE", 'C', 4, 0},   {"ID", 'N', 5, 0},     {"AMOUNT", 'N', 10, 2},
        {"BORN", 'D', 8, 0},  {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0}, {"COUNT", 'I', 4, 0},
        {"PRICE", 'Y', 8, 4}, {"STAMP", 'T', 8, 0},  {"RATE", 'B', 8, 2},   {"EMPTYDAY", 'D', 8, 0},
        {"WIDE", 'C', 4, 0},
    };
    // 2024-03-01 13:45:30 as a Julian day and milliseconds.
    const std::string stamp =
        binary_bytes<int32_t>(2460371) + binary_bytes<int32_t>((13 * 3600 + 45 * 60 + 30) * 1000);
    record_.bytes = {
        padded("M\xC3\xBCller", 10),  // Müller: ü takes two bytes
        "ab  ",
        "   42",
        "   1234.50",
        "19840215",
        "T",
        std::string(300, 'x') + "needle",
        binary_bytes<int32_t>(-7),
        binary_bytes<int64_t>(125000),
        stamp,
        binary_bytes<double>(0.25),
        "        ",
        "\xC8\xBA\xC8\xBA",  // ȺȺ: lower case takes three bytes per letter
    };
    record_.recordNumber = 7;
  }

  std::unique_ptr<tXbExpr> Compile(const std::string& source, int32_t& error) const {
    return tXbExpr::Compile(source, fields_, error);
  }

  // Compiles and evaluates; fails the test on any error.
  tXbValue Value(const std::string& source) const {
    int32_t error = 0;
    std::unique_ptr<tXbExpr> expression = Compile(source, error);
    EXPECT_NE(expression, nullptr) << source << " gave " << error;
    tXbValue value;
    if (expression != nullptr) {
      EXPECT_TRUE(expression->Evaluate(record_, value, error)) << source << " gave " << error;
      EXPECT_EQ(value.type, expression->ResultType()) << source;
      if (value.type == tXbValueType::kCharacter) {
        EXPECT_EQ(value.text.size(), static_cast<std::size_t>(expression->ResultLength())) << source;
      }
    }
    return value;
  }

  std::vector<tXbExprField> fields_;
  tMemoryRecord record_;
};

struct tTextCase {
  std::string source;
  std::string expected;
};

TEST_F(ExpressionTest, CharacterResults) {
  const std::vector<tTextCase> cases = {
      {"NAME", padded("M\xC3\xBCller", 10)},
      {"name", padded("M\xC3\xBCller", 10)},
      {"T->Name", padded("M\xC3\xBCller", 10)},
      {"UPPER(NAME)", padded("M\xC3\x9CLLER", 10)},
      {"LOWER(NAME)+CODE", padded("m\xC3\xBCller", 10) + "ab  "},
      {"'a'+\"b\"+[c]", "abc"},
      {"CODE-'|'", "ab|  "},
      {"TRIM(CODE)+'|'", "ab|  "},
      {"RTRIM(CODE)+LTRIM('  x')", "abx    "},
      {"ALLTRIM('  x  ')+'|'", "x|    "},
      // STR: default width 10, right-aligned, rounded half away from zero, '*' when too wide.
      {"STR(ID,5)+CODE", "   42ab  "},
      {"STR(ID)", "        42"},
      {"STR(AMOUNT,10,2)", "   1234.50"},
      {"STR(AMOUNT,10)", "      1235"},
      {"STR(AMOUNT,6,2)", "******"},
      {"STR(-1.5,5)", "   -2"},
      {"STR(2.675,5,2)", " 2.68"},
      {"STR(-0.001,5,2)", " 0.00"},
      {"STR(0.5)", "         1"},
      {"STR(COUNT,3)", " -7"},
      {"STR(PRICE,6,2)", " 12.50"},
      {"STR(RATE,4,2)", "0.25"},
      {"STR(VAL(' 12.5xyz'),5,1)", " 12.5"},
      {"STR(RECNO(),3)", "  7"},
      // Dates as text.
      {"DTOS(BORN)", "19840215"},
      {"DTOS(EMPTYDAY)", "        "},
      {"DTOC(BORN)", "02/15/84"},
      {"DTOC(BORN,1)", "19840215"},
      {"DTOS(STAMP)", "20240301"},
      {"TTOC(STAMP,1)", "20240301134530"},
      {"TTOC(BORN,1)", "19840215000000"},
      {"TTOC(STAMP)", "03/01/24 01:45:30 PM"},
      {"DTOS(BORN+15)", "19840301"},
      {"DTOS(CTOD('12/31/99'))", "19991231"},
      {"DTOS(CTOD('2/29/2024'))", "20240229"},
      {"DTOS(CTOD('2/30/2024'))", "        "},
      // Byte positions; a cut never splits a character.
      {"SUBSTR(NAME,2,3)", "\xC3\xBCl"},
      {"SUBSTR(NAME,3,2)", "ll"},
      {"SUBSTR(NAME,8)", "   "},
      {"SUBSTR(NAME,20,2)", ""},
      {"SUBSTR(NOTES,299,4)", "xxne"},
      {"SUBSTR(UPPER(NAME),1,2)", "M "},
      {"LEFT(NAME,2)", "M "},
      {"RIGHT(CODE,3)", "b  "},
      {"RIGHT(NAME,9)", "\xC3\xBCller   "},
      {"RIGHT(NAME,8)", "ller    "},
      {"PADR(CODE,6,'*')", "ab  **"},
      {"PADR(TRIM(CODE),6,'*')", "ab****"},
      {"PADL(TRIM(CODE),5,'0')", "000ab"},
      {"PADR(NAME,3)", "M\xC3\xBC"},
      {"PADR(TRIM(CODE),5,'\xC3\xA9')", "ab\xC3\xA9 "},
      {"IIF(ACTIVE,\"T\",\"F\")", "T"},
      {"IIF(ID<50,'big','small')", "big  "},
      {"IIF(ID>50,'big','small')", "small"},
      {"NVL(NAME,'x')", padded("M\xC3\xBCller", 10)},
      {"BINTOC(ID)", std::string("\x80\x00\x00\x2A", 4)},
      {"BINTOC(-1,2)", "\x7F\xFF"},
      {"BINTOC(COUNT,1)", "\x79"},
      {"BINTOC(70000,2)", "\xFF\xFF"},  // saturates
  };
  for (const tTextCase& testCase : cases) {
    EXPECT_EQ(Value(testCase.source).text, testCase.expected) << testCase.source;
  }
}

TEST_F(ExpressionTest, CaseMappingKeepsTheKeyLayout) {
  // Lower-casing Ⱥ grows it by a byte; the result keeps the field's width and stays valid UTF-8.
  const tXbValue lower = Value("LOWER(WIDE)+CODE");
  EXPECT_EQ(lower.text, "\xE2\xB1\xA5 ab  ");
  EXPECT_TRUE(utf8_valid(lower.text));
}

TEST_F(ExpressionTest, CaseMappingFollowsTheTableCodePage) {
  const std::vector<tXbExprField> fields = {{"NAME", 'C', 8, 0}};
  tMemoryRecord record;
  record.bytes = {"m\x81ller  "};  // müller in code page 437
  int32_t error = 0;
  const auto expression = tXbExpr::Compile("UPPER(NAME)", fields, error, 437);
  ASSERT_NE(expression, nullptr);
  tXbValue value;
  ASSERT_TRUE(expression->Evaluate(record, value, error));
  EXPECT_EQ(value.text, "M\x9ALLER  ");
}

struct tNumberCase {
  std::string source;
  double expected;
};

TEST_F(ExpressionTest, NumericResults) {
  const std::vector<tNumberCase> cases = {
      {"ID", 42},        {"AMOUNT", 1234.5}, {"ID*2+1", 85}, {"1+2*3", 7},
      {"(1+2)*3", 9},    {"ID/4", 10.5},     {"-ID", -42},   {"2^10", 1024},
      {"2**3", 8},       {"2^3^2", 512},     {"7%3", 1},     {"-7%3", 2},
      {"COUNT", -7},     {"PRICE", 12.5},    {"RATE", 0.25}, {"VAL('1.5')", 1.5},
      {"VAL('abc')", 0}, {"VAL(' -3')", -3}, {"RECNO()", 7}, {"BORN-CTOD('02/01/84')", 14},
      {".5+ID", 42.5},
  };
  for (const tNumberCase& testCase : cases) {
    EXPECT_DOUBLE_EQ(Value(testCase.source).number, testCase.expected) << testCase.source;
  }
}

TEST_F(ExpressionTest, DateResults) {
  const std::vector<tTextCase> cases = {
      {"BORN", "19840215"},       {"BORN+1", "19840216"},   {"1+BORN", "19840216"},
      {"BORN-16", "19840130"},    {"EMPTYDAY", "        "}, {"EMPTYDAY+1", "        "},
      {"CTOD('xx')", "        "}, {"STAMP", "20240301"},
  };
  for (const tTextCase& testCase : cases) {
    EXPECT_EQ(Value(testCase.source).text, testCase.expected) << testCase.source;
  }
  EXPECT_DOUBLE_EQ(Value("BORN").number, 2445746);  // Julian day of 1984-02-15
  EXPECT_DOUBLE_EQ(Value("EMPTYDAY").number, 0);
  EXPECT_GT(Value("STAMP").number, 2460371.5);  // the time of day rides in the fraction
  EXPECT_GT(Value("DATE()").number, Value("CTOD('01/01/2024')").number);
}

struct tLogicalCase {
  std::string source;
  bool expected;
};

TEST_F(ExpressionTest, LogicalResults) {
  const std::vector<tLogicalCase> cases = {
      {"ACTIVE", true},
      {".NOT. ACTIVE", false},
      {"!ACTIVE", false},
      {"!!ACTIVE", true},
      {".T. .AND. .F.", false},
      {".t. .or. .f.", true},
      {"ACTIVE .AND. ID=42", true},
      {"ID<>42 .OR. CODE='ab'", true},
      {"ID#42", false},
      {"ID!=41", true},
      {"ID>=42 .AND. ID<=42", true},
      {"ID>42 .OR. ID<42", false},
      // "=" compares over the right side's length; "==" compares exactly.
      {"CODE='a'", true},
      {"CODE=''", true},
      {"'ab'=CODE", true},
      {"'abc'=CODE", false},
      {"CODE=='a'", false},
      {"CODE=='ab  '", true},
      {"CODE#'ab'", false},
      {"CODE!='x'", true},
      {"'b'$CODE", true},
      {"'z'$CODE", false},
      {"'needle'$NOTES", true},  // the whole memo text, not its counted length
      {"NAME>'M'", true},
      {"NAME<'M'", false},
      {"'ab'<'ab '", false},
      {"BORN<CTOD('01/01/90')", true},
      {"EMPTYDAY<BORN", true},
      {"DELETED()", false},
      {".NOT. DELETED() .AND. ID=42", true},
      {"ACTIVE = .T.", true},
      {"ID=1 .OR. ID=2 .OR. ID=42", true},
      // Short-circuit: the division is never evaluated.
      {".F. .AND. ID/(ID-42)>1", false},
      {"IIF(ID=42, .T., ID/(ID-42)>1)", true},
  };
  for (const tLogicalCase& testCase : cases) {
    EXPECT_EQ(Value(testCase.source).logical, testCase.expected) << testCase.source;
  }
}

TEST_F(ExpressionTest, DeletedFlagIsRead) {
  int32_t error = 0;
  const auto expression = Compile("DELETED()", error);
  ASSERT_NE(expression, nullptr);
  record_.deleted = true;
  tXbValue value;
  ASSERT_TRUE(expression->Evaluate(record_, value, error));
  EXPECT_TRUE(value.logical);
}

TEST_F(ExpressionTest, ReportsSourceTypeAndLength) {
  int32_t error = 0;
  const auto text = Compile("upper(NAME)+STR(ID,5)", error);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(error, kXbOk);
  EXPECT_EQ(text->Source(), "upper(NAME)+STR(ID,5)");
  EXPECT_EQ(text->ResultType(), tXbValueType::kCharacter);
  EXPECT_EQ(text->ResultLength(), 15);
  const auto number = Compile("ID+1", error);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->ResultType(), tXbValueType::kNumeric);
  EXPECT_EQ(number->ResultLength(), 0);
}

struct tErrorCase {
  std::string source;
  int32_t code;
};

TEST_F(ExpressionTest, CompileErrorsMapToEngineCodes) {
  const std::vector<tErrorCase> cases = {
      {"", kXbErrExprSyntax},
      {"   ", kXbErrExprSyntax},
      {"NAME +", kXbErrExprSyntax},
      {"NAME CODE", kXbErrExprSyntax},
      {"UPPER(NAME,)", kXbErrExprSyntax},
      {".XYZ. ACTIVE", kXbErrExprSyntax},
      {"NAME @ CODE", kXbErrExprSyntax},
      {"X->", kXbErrExprSyntax},
      {"FOO(NAME)", kXbErrExprFunction},
      {"UPPER(NAME,1)", kXbErrExprArgCount},
      {"STR()", kXbErrExprArgCount},
      {"IIF(ACTIVE,'a')", kXbErrExprArgCount},
      {"DELETED(1)", kXbErrExprArgCount},
      {"SUBSTR(NAME,1,2,3,4)", kXbErrExprArgCount},
      {"NAME+ID", kXbErrExprType},
      {"UPPER(ID)", kXbErrExprType},
      {"IIF(NAME,'T','F')", kXbErrExprType},
      {"IIF(ACTIVE,'a',1)", kXbErrExprType},
      {".NOT. NAME", kXbErrExprType},
      {"-NAME", kXbErrExprType},
      {"ID $ NAME", kXbErrExprType},
      {"NAME = ID", kXbErrExprType},
      {"DTOS(NAME)", kXbErrExprType},
      {"ACTIVE .AND. ID", kXbErrExprType},
      {"BORN+BORN", kXbErrExprType},
      {"NOSUCH", kXbErrExprField},
      {"X->NOSUCH", kXbErrExprField},
      {"UPPER(NAMES)", kXbErrExprField},
      {"(NAME", kXbErrExprParen},
      {"NAME)", kXbErrExprParen},
      {"(NAME))", kXbErrExprParen},
      {"()", kXbErrExprSyntax},
      {"((ID)", kXbErrExprParen},
      {"UPPER(NAME", kXbErrExprParen},
      {"NVL(NAME,'X'", kXbErrExprParen},
      {"PADR(NAME,70000)", kXbErrExprLength},
      {"PADR(NAME,65530)+NAME", kXbErrExprLength},
      {"STR(ID,ID)", kXbErrExprValue},
      {"STR(ID,0)", kXbErrExprValue},
      {"STR(ID,300)", kXbErrExprValue},
      {"STR(ID,5,-1)", kXbErrExprValue},
      {"PADR(NAME,ID)", kXbErrExprValue},
      {"SUBSTR(NAME,0,2)", kXbErrExprValue},
      {"LEFT(NAME,-1)", kXbErrExprValue},
      {"BINTOC(ID,3)", kXbErrExprValue},
      {"TTOC(BORN,ID)", kXbErrExprValue},
      {"1/0", kXbErrExprValue},
      {"'abc", kXbErrExprString},
      {"[abc", kXbErrExprString},
      {"NAME='abc\"", kXbErrExprString},
  };
  for (const tErrorCase& testCase : cases) {
    int32_t error = 0;
    EXPECT_EQ(Compile(testCase.source, error), nullptr) << testCase.source;
    EXPECT_EQ(error, testCase.code) << testCase.source;
    EXPECT_TRUE(error <= kXbErrExprFirst && error >= kXbErrExprLast) << testCase.source;
  }
}

TEST_F(ExpressionTest, FieldOfAnUnreadableTypeIsRefused) {
  const std::vector<tXbExprField> fields = {{"PICTURE", 'G', 10, 0}};
  int32_t error = 0;
  EXPECT_EQ(tXbExpr::Compile("PICTURE", fields, error), nullptr);
  EXPECT_EQ(error, kXbErrExprOther);
}

TEST_F(ExpressionTest, RunTimeErrors) {
  const std::vector<tErrorCase> cases = {
      {"ID/(ID-42)", kXbErrExprValue},
      {"ID%(ID-42)", kXbErrExprValue},
      {"10^(ID*ID)", kXbErrExprComplex},  // overflows to infinity
  };
  for (const tErrorCase& testCase : cases) {
    int32_t error = 0;
    const auto expression = Compile(testCase.source, error);
    ASSERT_NE(expression, nullptr) << testCase.source;
    tXbValue value;
    EXPECT_FALSE(expression->Evaluate(record_, value, error)) << testCase.source;
    EXPECT_EQ(error, testCase.code) << testCase.source;
  }
}

TEST_F(ExpressionTest, HostileSizesAreRefusedNotCrashed) {
  const auto repeat = [](const std::string& unit, int count) {
    std::string out;
    for (int index = 0; index < count; ++index) {
      out += unit;
    }
    return out;
  };
  const std::vector<tErrorCase> cases = {
      {repeat("(", 100000) + "ID" + repeat(")", 100000), kXbErrExprComplex},
      {repeat("(", kXbExprMaxDepth + 1) + "ID" + repeat(")", kXbExprMaxDepth + 1), kXbErrExprComplex},
      {repeat("-", 5000) + "1", kXbErrExprComplex},
      {"2" + repeat("^2", 5000), kXbErrExprComplex},
      {repeat(".NOT. ", 5000) + "ACTIVE", kXbErrExprComplex},
      {repeat("UPPER(", 5000) + "NAME" + repeat(")", 5000), kXbErrExprComplex},
      {"ID" + repeat("+ID", 3000), kXbErrExprComplex},
      {"'" + std::string(70000, 'a') + "'", kXbErrExprComplex},
  };
  for (const tErrorCase& testCase : cases) {
    int32_t error = 0;
    EXPECT_EQ(Compile(testCase.source, error), nullptr) << testCase.source.substr(0, 40);
    EXPECT_EQ(error, testCase.code) << testCase.source.substr(0, 40);
  }
  // Within the limits, long chains still work.
  EXPECT_DOUBLE_EQ(Value("ID" + repeat("+ID", 500)).number, 42.0 * 501);
  EXPECT_DOUBLE_EQ(Value(repeat("(", kXbExprMaxDepth) + "ID" + repeat(")", kXbExprMaxDepth)).number, 42.0);
  EXPECT_EQ(Value(repeat("UPPER(", 200) + "CODE" + repeat(")", 200)).text, "AB  ");
}

struct tKeyCase {
  std::string source;
  tXbValueType type;
  int32_t length;
};

// The key and filter forms the program writes, on tables shaped like its own.
TEST(ExpressionKeyFormsTest, EveryFormTheProgramWritesCompiles) {
  const std::vector<tXbExprField> fields = {
      {"NAME", 'C', 30, 0},    {"I_ELEMENT", 'N', 5, 0}, {"DBMS", 'C', 20, 0},      {"OBJECT", 'C', 20, 0},
      {"TYPE", 'C', 20, 0},    {"PROPERTY", 'C', 30, 0}, {"TO_DBMS", 'C', 20, 0},   {"D_NAME", 'C', 10, 0},
      {"NUMBER", 'N', 5, 0},   {"CATEGORY", 'C', 1, 0},  {"ID", 'N', 5, 0},         {"CODE", 'C', 10, 0},
      {"AMOUNT", 'N', 10, 2},  {"BORN", 'D', 8, 0},      {"ACTIVE", 'L', 1, 0},     {"CUST_NO", 'N', 6, 0},
      {"SINCE", 'D', 8, 0},    {"I_ENTITY", 'N', 10, 0}, {"DBC_NAME", 'C', 128, 0}, {"O_TYPE", 'C', 1, 0},
      {"O_NAME", 'C', 128, 0}, {"P_ID", 'N', 5, 0},      {"STAMP", 'T', 8, 0},      {"NOTES", 'M', 10, 0},
      {"COUNT", 'I', 4, 0},    {"PRICE", 'Y', 8, 4},
  };
  const std::vector<tKeyCase> cases = {
      {"UPPER(NAME)", tXbValueType::kCharacter, 30},
      {"NAME", tXbValueType::kCharacter, 30},
      {"STR(I_ELEMENT,5)", tXbValueType::kCharacter, 5},
      {"UPPER(DBMS)+UPPER(OBJECT)+UPPER(TYPE)+UPPER(PROPERTY)+UPPER(TO_DBMS)", tXbValueType::kCharacter, 110},
      {"UPPER(DBMS)+UPPER(TYPE)+UPPER(OBJECT)+UPPER(PROPERTY)", tXbValueType::kCharacter, 90},
      {"D_NAME+STR(NUMBER,5)", tXbValueType::kCharacter, 15},
      {"D_NAME+CATEGORY", tXbValueType::kCharacter, 11},
      {"STR(ID,5)+CODE", tXbValueType::kCharacter, 15},
      {"STR(AMOUNT,10,2)+NAME", tXbValueType::kCharacter, 40},
      {"STR(AMOUNT,10)", tXbValueType::kCharacter, 10},
      {"STR(AMOUNT)", tXbValueType::kCharacter, 10},
      {"UPPER(NAME)+DTOS(BORN)", tXbValueType::kCharacter, 38},
      {"UPPER(NVL(NAME,'none'))", tXbValueType::kCharacter, 30},
      {"UPPER(SUBSTR(NAME,1,10))", tXbValueType::kCharacter, 10},
      {"SUBSTR(UPPER(NAME),1,10)", tXbValueType::kCharacter, 10},
      {"IIF(ACTIVE,\"T\",\"F\")", tXbValueType::kCharacter, 1},
      {"STR(CUST_NO,6)+DTOS(SINCE)", tXbValueType::kCharacter, 14},
      {"STR(I_ENTITY,10)+NAME", tXbValueType::kCharacter, 40},
      {"SUBSTR(dbc_name,1,40)+o_type+SUBSTR(UPPER(o_name),1,40)", tXbValueType::kCharacter, 81},
      {"STR(p_id,5)+o_type+SUBSTR(UPPER(o_name),1,40)+property", tXbValueType::kCharacter, 76},
      {"DTOC(BORN)+NAME", tXbValueType::kCharacter, 38},
      {"TTOC(BORN,1)", tXbValueType::kCharacter, 14},
      {"TTOC(STAMP,1)+NAME", tXbValueType::kCharacter, 44},
      {"DTOS(STAMP)", tXbValueType::kCharacter, 8},
      {"DTOC(STAMP)", tXbValueType::kCharacter, 8},
      {"BINTOC(ID)+NAME", tXbValueType::kCharacter, 34},
      {"BINTOC(ID,2)", tXbValueType::kCharacter, 2},
      {"BINTOC(PRICE,8)", tXbValueType::kCharacter, 8},
      {"STR(COUNT,10)+STR(PRICE,15,4)", tXbValueType::kCharacter, 25},
      {"LEFT(UPPER(NAME),5)", tXbValueType::kCharacter, 5},
      {"PADR(LOWER(NAME),40)", tXbValueType::kCharacter, 40},
      {"PADR(SUBSTR(UPPER(NAME),1,10),12,'_')", tXbValueType::kCharacter, 12},
      {"UPPER(NOTES)", tXbValueType::kCharacter, kXbExprMemoLength},
      {"LEFT(UPPER(NOTES),50)", tXbValueType::kCharacter, 50},
      {"SUBSTR(NOTES,300,20)", tXbValueType::kCharacter, 20},
      {"ACTIVE", tXbValueType::kLogical, 0},
      {"I_ENTITY", tXbValueType::kNumeric, 0},
      {"BORN", tXbValueType::kDate, 0},
      {"!DELETED()", tXbValueType::kLogical, 0},
      {"I_ENTITY = 12 .AND. .NOT. DELETED()", tXbValueType::kLogical, 0},
  };
  for (const tKeyCase& testCase : cases) {
    int32_t error = 0;
    const auto expression = tXbExpr::Compile(testCase.source, fields, error);
    ASSERT_NE(expression, nullptr) << testCase.source << " gave " << error;
    EXPECT_EQ(expression->ResultType(), testCase.type) << testCase.source;
    EXPECT_EQ(expression->ResultLength(), testCase.length) << testCase.source;
  }
}

}  // namespace

}  // namespace expression_test
