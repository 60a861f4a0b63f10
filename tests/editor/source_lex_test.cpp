// The lexer: token classes, the state carried over lines and re-lexing; the token styles; the
// model's code documents coloured by a MYSQL 5 model's key words and marks and by the template
// language's, and what happens to them when the model goes.

#include "editor/source_lex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/model_source.h"
#include "editor/source_op.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/installed_model.h"

namespace source_lex_test {

using editor_test::set_lines;

namespace {

// "class:text" of every token of a line, the lexer in full mode.
std::vector<std::string> tokens(CSourceDoc& doc, int line) {
  CSourceLex* lexer = doc.GetLexer();
  std::vector<std::string> out;
  lexer->BeginLineMode(&doc, line, CSourceLex::kModeFull);
  int start = 0;
  int length = 0;
  for (int kind; (kind = lexer->NextToken(&start, &length)) != CSourceLex::kEnd;)
    out.push_back(std::to_string(kind) + ":" +
                  std::string(doc.GetLine(line) + start, static_cast<size_t>(length)));
  lexer->EndLine();
  return out;
}

// A document with its own lexer (SQL marks of the examples).
class tSqlDoc : public tSourceDoc {
 public:
  tSqlDoc() {
    lexer.SetCommentBegin("/*");
    lexer.SetCommentEnd("*/");
    lexer.SetLineComment("--");
    lexer.SetQuoteChar('\'');
  }
  CSourceLex* GetLexer() override { return &lexer; }
  CSourceLex lexer;
};

}  // namespace

TEST(SourceLexTest, TokenClassesOfOneLine) {
  struct tCase {
    const char* line;
    std::vector<std::string> tokens;
  };
  const tCase cases[] = {
      {"x = 'a--b' -- c", {"5:x", "1: ", "2:=", "1: ", "6:'a--b'", "1: ", "7:-- c"}},
      {"123abc", {"3:123", "5:abc"}},
      {".5", {"2:.", "3:5"}},
      {"1.e5", {"4:1.", "5:e5"}},
      {"3.25+_x9", {"4:3.25", "2:+", "5:_x9"}},
      {"'open string", {"6:'open string"}},
      {"'/* no comment' a", {"6:'/* no comment'", "1: ", "5:a"}},
      {"a/*b*/c", {"5:a", "7:/*b*/", "5:c"}},
      {"\t\v\f x", {"1:\t\v\f ", "5:x"}},
  };
  for (const tCase& c : cases) {
    tSqlDoc doc;
    set_lines(doc, {c.line});
    EXPECT_EQ(tokens(doc, 0), c.tokens) << c.line;
  }
  // Without marks and quote there are neither comments nor strings.
  tSourceDoc plain;
  set_lines(plain, {"'a' /* b */ -- c"});
  EXPECT_EQ(tokens(plain, 0),
            (std::vector<std::string>{"2:'", "5:a", "2:'", "1: ", "2:/", "2:*", "1: ", "5:b", "1: ", "2:*",
                                      "2:/", "1: ", "2:-", "2:-", "1: ", "5:c"}));
}

TEST(SourceLexTest, StatesCarryOverLinesAndEditsRelexWhatChanged) {
  tSqlDoc doc;
  set_lines(doc, {"a /* open", "still", "  */ b", "'unterminated", "c"});
  EXPECT_EQ(tokens(doc, 1), (std::vector<std::string>{"7:still"}));
  EXPECT_EQ(tokens(doc, 2), (std::vector<std::string>{"1:  ", "7:*/", "1: ", "5:b"}));
  EXPECT_EQ(tokens(doc, 4), (std::vector<std::string>{"5:c"}));  // a string ends with its line
  // Deleting the begin mark re-lexes and the following lines come out of the comment.
  ASSERT_TRUE(doc.Execute(new CDeleteOp(2, 0, 4, 0)));
  EXPECT_EQ(tokens(doc, 1), (std::vector<std::string>{"5:still"}));
  EXPECT_EQ(doc.GetLineState(1) & CSourceLex::kInBlockComment, 0);
  // Bits 8 to 15 of a stored state are kept as they are.
  doc.SetLineState(4, 0x8000);
  EXPECT_TRUE(doc.IsLineMarked(4));
  doc.RelexRange(0, 5);
  EXPECT_EQ(doc.GetLineState(4), 0x8000);
}

TEST(SourceLexTest, TokenStyles) {
  CSourceTokenInfo info;
  COLORREF colour = 7;
  EXPECT_FALSE(info.GetTextColor(&colour, false));
  info.SetTextColor(0x123456, false);
  EXPECT_TRUE(info.GetTextColor(&colour, false));
  EXPECT_EQ(colour, 0x123456u);
  EXPECT_FALSE(info.GetTextColor(&colour, true));  // no fallback from print to screen
  info.SetFontStyle(3, true, true);
  int style = 0;
  EXPECT_TRUE(info.GetFontStyle(&style, true));
  EXPECT_EQ(style, 3);
  EXPECT_FALSE(info.GetFontStyle(&style, false));
  EXPECT_EQ(style, 0);
  info.SetTextColor(0, false, false);
  EXPECT_FALSE(info.GetTextColor(&colour, false));
}

// Models made while the editor's factory is installed.
class ModelSourceTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    previous_ = set_code_document_factory(editor_code_document_factory());
    tInstalledModelEnvironment::SetUp();
  }
  void TearDown() override {
    tInstalledModelEnvironment::TearDown();
    set_code_document_factory(previous_);
  }

 private:
  tCodeDocumentFactory* previous_ = nullptr;
};

TEST_F(ModelSourceTest, TheSqlDocumentKnowsTheKeyWordsAndMarksOfTheModelsDbms) {
  CreateModel("Shop", "MYSQL 5");
  tSourceDoc* sql = model->GetSourceDoc(false);
  ASSERT_NE(sql, nullptr);
  set_lines(*sql, {"select name -- all", "from t where x = 'a /* b'", "/* one", "two */ Select"});
  EXPECT_EQ(tokens(*sql, 0), (std::vector<std::string>{"17:select", "1: ", "5:name", "1: ", "7:-- all"}));
  EXPECT_EQ(tokens(*sql, 1), (std::vector<std::string>{"17:from", "1: ", "5:t", "1: ", "17:where",
                                                       "1: ", "5:x", "1: ", "2:=", "1: ", "6:'a /* b'"}));
  EXPECT_EQ(tokens(*sql, 3), (std::vector<std::string>{"7:two */", "1: ", "17:Select"}));
  // An inactive key word is still coloured as one.
  model->SetKeywordActive("from", false);
  EXPECT_EQ(tokens(*sql, 1)[0], "17:from");
  model->SetKeywordActive("from", true);
}

TEST_F(ModelSourceTest, TheTemplateDocumentHasHashCommentsAndDoubleQuotedStrings) {
  CreateModel("Shop", "MYSQL 5");
  tSourceDoc* code = model->GetSourceDoc(true);
  ASSERT_NE(code, nullptr);
  set_lines(*code, {"# a comment 'x'", "foreach f \"a # b\" select"});
  EXPECT_EQ(tokens(*code, 0), (std::vector<std::string>{"7:# a comment 'x'"}));
  EXPECT_EQ(tokens(*code, 1),
            (std::vector<std::string>{"17:foreach", "1: ", "5:f", "1: ", "6:\"a # b\"", "1: ", "5:select"}));
}

TEST_F(ModelSourceTest, DocumentsThatOutliveTheModelNeverReachIt) {
  CreateModel("Shop", "MYSQL 5");
  tRef<tSourceDoc> sql(model->GetSourceDoc(false));
  set_lines(*sql, {"select x"});
  ASSERT_EQ(tokens(*sql, 0)[0], "17:select");
  CloseModel();
  // The document keeps its text and marks; key-word tests answer false without the model.
  EXPECT_EQ(tokens(*sql, 0), (std::vector<std::string>{"5:select", "1: ", "5:x"}));
  EXPECT_EQ(static_cast<tModelSourceDoc*>(sql.Get())->GetModel(), nullptr);
}

}  // namespace source_lex_test
