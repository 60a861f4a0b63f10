// The form-file layer: text forms of every property kind survive text -> binary -> text
// unchanged, the binary form reads back in the Free Pascal library's own stream reader (and its
// writer's streams read back in ours), damaged streams are refused without a crash, the
// conversion keeps an uncovered form in text form and names the line of a broken one, and the
// database names come from the program folder's file.

#include "delphi/form_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gui/text/res_module.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace form_file_test {

namespace {

// One canonical text form per property kind (LF line ends, as the writer is asked for them).
struct tFormCase {
  const char* kind;
  std::string text;
};

const std::vector<tFormCase>& form_cases() {
  static const std::vector<tFormCase> cases = {
      {"integers of every width",
       "object DataModule1: TDataModule1\n"
       "  Left = 200\n"
       "  Top = -11\n"
       "  Height = 1000\n"
       "  Width = -40000\n"
       "  Tag = 3000000000\n"
       "  HelpContext = -9223372036854775807\n"
       "end\n"},
      {"strings: quotes, control and non-ASCII code units, a long one",
       "object Table1: TTable\n"
       "  DatabaseName = 'DBDEMOS'\n"
       "  TableName = ''\n"
       "  Filter = 'NAME = ''O''''Brien'''\n"
       "  Hint = 'line one'#13#10'line two'\n"
       "  DisplayLabel = 'Caf'#233' cr'#232'me'\n"
       "  Caption = #1055#1088#1080#1074#1077#1090\n"
       "  Emoji = 'x'#55357#56832\n"
       "  SQLText = '" +
           std::string(300, 'a') +
           "'\n"
           "end\n"},
      {"identifiers, booleans and nil",
       "object Field1: TStringField\n"
       "  FieldKind = fkLookup\n"
       "  LookupDataSet = Table2\n"
       "  MasterSource = DataModule1.DataSource1\n"
       "  ReadOnly = True\n"
       "  Visible = False\n"
       "  OnCalcFields = nil\n"
       "end\n"},
      {"sets, empty and full",
       "object Label1: TLabel\n"
       "  Font.Style = []\n"
       "  Anchors = [akLeft, akTop, akRight]\n"
       "end\n"},
      {"string lists and a nested list",
       "object Query1: TQuery\n"
       "  SQL.Strings = (\n"
       "    'select *'\n"
       "    'from ORDERS'\n"
       "    'where ID = :ID')\n"
       "  Empty.Strings = ()\n"
       "  Mixed = (\n"
       "    1\n"
       "    'two'\n"
       "    (\n"
       "      three))\n"
       "end\n"},
      {"collections with and without an order",
       "object Query1: TQuery\n"
       "  Params = <\n"
       "    item\n"
       "      DataType = ftInteger\n"
       "      Name = 'ID'\n"
       "      ParamType = ptUnknown\n"
       "    end\n"
       "    item\n"
       "      Name = 'CODE'\n"
       "    end>\n"
       "  Columns = <>\n"
       "end\n"},
      {"binary data with bytes above 127, and an empty one",
       "object Query1: TQuery\n"
       "  ParamData = {\n"
       "    010001000200C300000000A900000000FF000000007F00000000800000000001\n"
       "    0203}\n"
       "  Nothing = {}\n"
       "end\n"},
      {"floating numbers",
       "object Chart1: TChart\n"
       "  Ratio = 1.5\n"
       "  Small = -2.5E-10\n"
       "  Large = 1.0E+300\n"
       "  Zero = 0.0\n"
       "end\n"},
      {"children, inherited and inline components and a child position",
       "object Form1: TForm1\n"
       "  Caption = 'Orders'\n"
       "  object Table1: TTable\n"
       "    TableName = 'ORDERS'\n"
       "    object Table1ID: TIntegerField\n"
       "      FieldName = 'ID'\n"
       "    end\n"
       "  end\n"
       "  inherited Base1: TBase [2]\n"
       "  end\n"
       "  inline Frame1: TFrame1\n"
       "  end\n"
       "  object TTimer\n"
       "  end\n"
       "end\n"},
  };
  return cases;
}

std::string binary_of(const std::string& text) {
  tFormObject root;
  tFormError error;
  EXPECT_TRUE(parse_text_form(text, root, error)) << "line " << error.line << " reason " << error.reasonId;
  std::string bytes;
  EXPECT_TRUE(write_binary_form(root, bytes, error)) << error.reasonId;
  return bytes;
}

TEST(FormFileTest, EveryPropertyKindSurvivesTextToBinaryToText) {
  for (const tFormCase& test : form_cases()) {
    SCOPED_TRACE(test.kind);
    const std::string bytes = binary_of(test.text);
    ASSERT_EQ(bytes.substr(0, 4), "TPF0");
    tFormObject back;
    tFormError error;
    ASSERT_TRUE(read_binary_form(bytes, back, error));
    EXPECT_EQ(write_text_form(back, "\n"), test.text);
    // The writer's CRLF form is the same form.
    tFormObject again;
    ASSERT_TRUE(parse_text_form(write_text_form(back), again, error));
    EXPECT_EQ(again, back);
  }
}

TEST(FormFileTest, BinaryEncodingsAreTheStreamsOwn) {
  // Pinned bytes of one small component: the smallest integer width, ASCII strings as short
  // strings, a wide string for a non-ASCII text, binary data bytes as they are.
  const std::string bytes = binary_of(
      "object M: TDataModule\n"
      "  A = 5\n"
      "  B = 300\n"
      "  C = 'ab'\n"
      "  D = #233\n"
      "  E = {C3A9}\n"
      "  F = True\n"
      "end\n");
  static const char kExpected[] =
      "TPF0"
      "\x0BTDataModule"
      "\x01M"
      "\x01"
      "A\x02\x05"
      "\x01"
      "B\x03\x2C\x01"
      "\x01"
      "C\x06\x02"
      "ab"
      "\x01"
      "D\x12\x01\x00\x00\x00\xE9\x00"
      "\x01"
      "E\x0A\x02\x00\x00\x00\xC3\xA9"
      "\x01"
      "F\x09"
      "\x00"
      "\x00";
  EXPECT_EQ(bytes, std::string(kExpected, sizeof kExpected - 1));
}

TEST(FormFileTest, TextForms) {
  struct tParseCase {
    const char* text;
    tFormError::tKind kind;
    int32_t line;
  };
  const std::vector<tParseCase> cases = {
      // Accepted variants that the writer spells otherwise: CRLF, case of keywords, "+" joins,
      // hexadecimal integers, raw UTF-8 in a string.
      {"OBJECT A: TA\r\n  S = 'a' +\r\n    'b'\r\n  N = $10\r\n  U = 'Caf\xC3\xA9'\r\n  B = TRUE\r\nEND\r\n",
       tFormError::kNone, 0},
      {"object A: TA\n  S = 'open\nend\n", tFormError::kSyntax, 2},
      {"object A: TA\n  Left 10\nend\n", tFormError::kSyntax, 2},
      {"object A: TA\n  Left = 10\n", tFormError::kSyntax, 2},
      {"object A: TA\nend\nextra\n", tFormError::kSyntax, 3},
      {"thing A: TA\nend\n", tFormError::kSyntax, 1},
      {"object A: TA\n  Data = {ABC}\nend\n", tFormError::kSyntax, 2},
      {"object A: TA\n  Data = {AZ}\nend\n", tFormError::kSyntax, 2},
      {"object A: TA\n  Big = 99999999999999999999\nend\n", tFormError::kSyntax, 2},
      {"object A: TA\n\n  Ratio = 1.5s\nend\n", tFormError::kNotCovered, 3},
      {"object A: TA\n  Price = 12.5c\nend\n", tFormError::kNotCovered, 2},
      {"object A: TA\n  When = 45000.0d\nend\n", tFormError::kNotCovered, 2},
      {"object A: TA\n  Items = <\n    item [3]\n    end>\nend\n", tFormError::kNotCovered, 3},
  };
  for (const tParseCase& test : cases) {
    SCOPED_TRACE(test.text);
    tFormObject root;
    tFormError error;
    EXPECT_EQ(parse_text_form(test.text, root, error), test.kind == tFormError::kNone);
    EXPECT_EQ(error.kind, test.kind);
    if (test.kind != tFormError::kNone) {
      EXPECT_EQ(error.line, test.line);
      EXPECT_NE(error.reasonId, 0u);
    }
  }
  tFormObject root;
  tFormError error;
  ASSERT_TRUE(parse_text_form(cases[0].text, root, error));
  ASSERT_EQ(root.properties.size(), 4u);
  EXPECT_EQ(root.properties[0].value.text, u"ab");
  EXPECT_EQ(root.properties[1].value.integer, 16);
  EXPECT_EQ(root.properties[2].value.text, u"Caf\u00E9");
  EXPECT_EQ(root.properties[3].value.kind, tFormValue::kTrue);

  // Nesting deeper than the bound is refused, not followed down the stack.
  std::string deep = "object A: TA\n  L = ";
  for (int level = 0; level < 10000; ++level) deep += "(";
  EXPECT_FALSE(parse_text_form(deep, root, error));
  EXPECT_EQ(error.kind, tFormError::kSyntax);
}

TEST(FormFileTest, DamagedBinaryFormsAreRefusedWhole) {
  // Every cut of a valid stream, and every single flipped byte, ends in a result (most refuse,
  // some flips still read), never a crash or a read past the end.
  for (const tFormCase& test : form_cases()) {
    SCOPED_TRACE(test.kind);
    const std::string bytes = binary_of(test.text);
    for (size_t length = 0; length < bytes.size(); ++length) {
      tFormObject root;
      tFormError error;
      EXPECT_FALSE(read_binary_form(bytes.substr(0, length), root, error)) << length;
      EXPECT_EQ(error.kind, tFormError::kDamaged);
    }
    for (size_t at = 4; at < bytes.size(); ++at) {
      std::string flipped = bytes;
      flipped[at] = static_cast<char>(~flipped[at]);
      tFormObject root;
      tFormError error;
      read_binary_form(flipped, root, error);
    }
    tFormObject root;
    tFormError error;
    EXPECT_FALSE(read_binary_form(bytes + "x", root, error)) << "bytes after the component";
  }
  // A length that claims more than the stream holds.
  tFormObject root;
  tFormError error;
  EXPECT_FALSE(read_binary_form(std::string("TPF0\x01T\x01M\x01P\x0A\xFF\xFF\xFF\x7F", 14), root, error));
  std::string deep("TPF0\x01T\x01M\x01L", 9);
  deep += std::string(100000, '\x01');
  EXPECT_FALSE(read_binary_form(deep, root, error));
}

TEST(FormFileTest, ConversionWritesTheBinaryFormOrSaysWhy) {
  tResModule::Get().SetLibrary(test_resource_library());
  tTempFolder folder("dalvo-form");
  ASSERT_FALSE(folder.Path().empty());
  const std::string text = form_cases()[5].text;
  folder.Write("Good.DFF", text);
  folder.Write("Single.DFF", "object A: TA\n  Left = 1\n  Ratio = 1.5s\nend\n");
  folder.Write("Broken.DFF", "object A: TA\n  Left = 1\n  Top\nend\n");

  // A covered form: binary written, nothing to say; it reads back as its text.
  const std::string good = folder / "Good.DFM";
  EXPECT_STREQ(convert_form_file(tStr((folder / "Good.DFF").c_str()), tStr(good.c_str())).Str(), "");
  EXPECT_EQ(read_file(good).substr(0, 4), "TPF0");
  std::string back;
  ASSERT_TRUE(read_binary_form_text(tStr(good.c_str()), back));
  tFormObject expected;
  tFormObject found;
  tFormError error;
  ASSERT_TRUE(parse_text_form(text, expected, error));
  ASSERT_TRUE(parse_text_form(back, found, error));
  EXPECT_EQ(found, expected);

  // Not covered: the text form stands in for the binary one, and the message says so.
  const std::string single = folder / "Single.DFM";
  const std::string kept(
      convert_form_file(tStr((folder / "Single.DFF").c_str()), tStr(single.c_str())).Str());
  EXPECT_NE(kept.find("Single.DFF, line 3"), std::string::npos) << kept;
  EXPECT_NE(kept.find("text form"), std::string::npos) << kept;
  EXPECT_EQ(read_file(single), read_file(folder / "Single.DFF"));

  // Broken: no binary form, the message names file and line.
  const std::string broken = folder / "Broken.DFM";
  const std::string said(
      convert_form_file(tStr((folder / "Broken.DFF").c_str()), tStr(broken.c_str())).Str());
  EXPECT_NE(said.find("Broken.DFF, line 4"), std::string::npos) << said;
  struct stat status {};
  EXPECT_NE(stat(broken.c_str(), &status), 0);

  // A missing text form, and a binary form that cannot be written (read-only target).
  EXPECT_STRNE(convert_form_file(tStr((folder / "None.DFF").c_str()), tStr(broken.c_str())).Str(), "");
  ASSERT_EQ(chmod(good.c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_STRNE(convert_form_file(tStr((folder / "Good.DFF").c_str()), tStr(good.c_str())).Str(), "");
  }
}

TEST(FormFileTest, DatabaseNamesComeFromTheProgramFoldersFile) {
  tTempFolder folder("dalvo-form");
  EXPECT_TRUE(delphi_database_names(tStr(folder.Path().c_str())).empty());
  folder.Write(kDelphiDatabasesFile, "# aliases\nDBDEMOS\n\n  Orders DB \t\r\nDBDEMOS\nIBLOCAL\n");
  const std::vector<tString> names = delphi_database_names(tStr((folder.Path() + "/").c_str()));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0].Str(), "DBDEMOS");
  EXPECT_STREQ(names[1].Str(), "Orders DB");
  EXPECT_STREQ(names[2].Str(), "IBLOCAL");
}

// The Free Pascal library's own component-stream reader and writer (ObjectBinaryToText,
// ObjectTextToBinary): an outside reader of our binary forms, and an outside writer whose streams
// ours must read.
class FormFileFpcTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/bin/fpc", X_OK) != 0) return;
    folder_ = new tTempFolder("dalvo-fpc");
    folder_->Write("formconv.pas",
                   "program formconv;\n"
                   "{$mode delphi}\n"
                   "uses Classes, SysUtils;\n"
                   "var source, target: TFileStream;\n"
                   "begin\n"
                   "  source := TFileStream.Create(ParamStr(2), fmOpenRead);\n"
                   "  target := TFileStream.Create(ParamStr(3), fmCreate);\n"
                   "  if ParamStr(1) = 'totext' then ObjectBinaryToText(source, target)\n"
                   "  else ObjectTextToBinary(source, target);\n"
                   "  target.Free;\n"
                   "  source.Free;\n"
                   "end.\n");
    const std::string log =
        output_of("cd " + folder_->Path() + " && /usr/bin/fpc -Mdelphi -oformconv formconv.pas 2>&1");
    if (access((*folder_ / "formconv").c_str(), X_OK) != 0) compileLog_ = log;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (folder_ == nullptr) GTEST_SKIP() << "the Free Pascal compiler (/usr/bin/fpc) is not installed";
    ASSERT_TRUE(compileLog_.empty()) << compileLog_;
  }
  static std::string Run(const char* mode, const std::string& in, const std::string& out) {
    return output_of(*folder_ / "formconv" + " " + mode + " " + in + " " + out + " 2>&1");
  }

  static tTempFolder* folder_;
  static std::string compileLog_;
};
tTempFolder* FormFileFpcTest::folder_ = nullptr;
std::string FormFileFpcTest::compileLog_;

TEST_F(FormFileFpcTest, TheOutsideReaderReadsOurBinaryAndWeReadItsBinary) {
  int index = 0;
  for (const tFormCase& test : form_cases()) {
    SCOPED_TRACE(test.kind);
    const std::string name = "case" + std::to_string(index++);
    tFormObject ours;
    tFormError error;
    ASSERT_TRUE(parse_text_form(test.text, ours, error));

    // Our binary, turned into text by the outside reader, parses back to the same form.
    folder_->Write(name + ".dfm", binary_of(test.text));
    const std::string said = Run("totext", *folder_ / (name + ".dfm"), *folder_ / (name + ".txt"));
    tFormObject theirs;
    ASSERT_TRUE(parse_text_form(read_file(*folder_ / (name + ".txt")), theirs, error))
        << said << read_file(*folder_ / (name + ".txt")) << " line " << error.line;
    EXPECT_EQ(theirs, ours) << read_file(*folder_ / (name + ".txt"));

    // The outside writer's binary of our text reads in our reader as the same form.
    folder_->Write(name + ".dff", test.text);
    const std::string wrote = Run("tobinary", *folder_ / (name + ".dff"), *folder_ / (name + ".bin"));
    tFormObject read;
    ASSERT_TRUE(read_binary_form(read_file(*folder_ / (name + ".bin")), read, error)) << wrote;
    EXPECT_EQ(read, ours);
  }
}

}  // namespace

}  // namespace form_file_test
