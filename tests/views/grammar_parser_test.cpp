// The parser control client: every wrapper's failure value when the control is missing, when
// its calls fail and when it answers with values of the wrong kind; and real calls through the
// SQL parser control.

#include "views/grammar_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "views/sql_parser_control.h"

namespace grammar_parser_test {

namespace {

// The grammar the program ships: installed beside the tables, else the source tree's.
std::string grammar_file() {
  const std::string installed = std::string(test_tables_folder()) + "/sql.gmr";
  if (std::filesystem::exists(installed)) return installed;
  return std::string(VIEWS_TEST_DATA) + "/../../../data/sql.gmr";
}

const char* const kMethods[] = {"SetGrammar", "SetInputString",     "Parse",          "GetRoot",
                                "GetChild",   "GetPrevSibling",     "GetNumChildren", "GetLabel",
                                "GetValue",   "StartSearch",        "Find",           "FindNext",
                                "EndSearch",  "GetErrorDescription"};

// A control whose every call fails.
class tFailingControl : public tAutomationObject {
 public:
  tFailingControl() {
    for (const char* name : kMethods)
      AddMethod(name, [](const std::vector<tVariant>&, tVariant&) { return false; });
  }
};

// A control that answers every call, with a value of a kind no wrapper expects.
class tWrongKindControl : public tAutomationObject {
 public:
  tWrongKindControl() {
    for (const char* name : kMethods) {
      const std::string method = name;
      AddMethod(name, [method](const std::vector<tVariant>&, tVariant& result) {
        const bool textual = method == "GetLabel" || method == "GetValue" || method == "GetErrorDescription";
        result = textual ? tVariant::MakeI4(7) : tVariant::MakeBStr("7");
        return true;
      });
    }
  }
};

// One wrapper call and what it answers, as text.
struct tCall {
  const char* name;
  std::function<std::string(tGrammarParser&)> call;
  std::string failure;
};

std::string text(bool value) {
  return value ? "true" : "false";
}

const std::vector<tCall>& every_call() {
  static const std::vector<tCall> calls = {
      {"SetGrammar", [](tGrammarParser& p) { return text(p.SetGrammar("x.gmr")); }, "false"},
      {"SetInputString", [](tGrammarParser& p) { return text(p.SetInputString("SELECT 1")); }, "true"},
      {"Parse", [](tGrammarParser& p) { return std::to_string(p.Parse()); }, "0"},
      {"GetRoot", [](tGrammarParser& p) { return std::to_string(p.GetRoot()); }, "-1"},
      {"GetChild", [](tGrammarParser& p) { return std::to_string(p.GetChild(1, 0)); }, "-1"},
      {"GetPrevSibling", [](tGrammarParser& p) { return std::to_string(p.GetPrevSibling(2)); }, "-1"},
      {"GetNumChildren", [](tGrammarParser& p) { return std::to_string(p.GetNumChildren(1)); }, "-1"},
      {"GetLabel", [](tGrammarParser& p) { return std::string(p.GetLabel(1).Str()); }, ""},
      {"GetValue", [](tGrammarParser& p) { return std::string(p.GetValue(1).Str()); }, ""},
      {"StartSearch", [](tGrammarParser& p) { return std::to_string(p.StartSearch(".*x", 1)); }, "-1"},
      {"Find", [](tGrammarParser& p) { return std::to_string(p.Find(".*x", 1)); }, "-1"},
      {"FindNext", [](tGrammarParser& p) { return std::to_string(p.FindNext(1)); }, "0"},
      {"EndSearch",
       [](tGrammarParser& p) {
         p.EndSearch(1);
         return std::string("done");
       },
       "done"},
      {"GetErrorDescription", [](tGrammarParser& p) { return std::string(p.GetErrorDescription(0).Str()); },
       ""},
      {"CountMatches", [](tGrammarParser& p) { return std::to_string(p.CountMatches(".*x", 1)); }, "0"},
  };
  return calls;
}

class GrammarParserTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(register_sql_parser_control()); }
  void TearDown() override {
    unregister_automation_class(kGrammarParserClassId);
    ASSERT_TRUE(register_sql_parser_control());
  }
  // A parser over the shipped grammar with the text parsed.
  void Load(tGrammarParser& parser, const char* sql) {
    ASSERT_TRUE(parser.Ready());
    ASSERT_TRUE(parser.SetGrammar(grammar_file().c_str())) << parser.GetErrorDescription(0).Str();
    EXPECT_TRUE(parser.SetInputString(sql));
    ASSERT_EQ(parser.Parse(), 1);
  }
};

TEST_F(GrammarParserTest, EveryCallAnswersItsFailureValueWithoutAWorkingControl) {
  struct tSetting {
    const char* what;
    tAutomationFactory factory;  // empty: nothing registered under the class id
  };
  const std::vector<tSetting> settings = {
      {"not registered", tAutomationFactory()},
      {"failing calls", [] { return std::make_unique<tFailingControl>(); }},
      {"wrong kinds", [] { return std::make_unique<tWrongKindControl>(); }},
  };
  for (const tSetting& setting : settings) {
    unregister_automation_class(kGrammarParserClassId);
    if (setting.factory) {
      ASSERT_TRUE(register_automation_class(kGrammarParserClassId, setting.factory));
    }
    tGrammarParser parser;
    EXPECT_EQ(parser.Ready(), static_cast<bool>(setting.factory)) << setting.what;
    for (const tCall& one : every_call())
      EXPECT_EQ(one.call(parser), one.failure) << setting.what << ": " << one.name;
  }
}

// A control whose root call answers and whose every other call fails.
class tRootOnlyControl : public tAutomationObject {
 public:
  tRootOnlyControl() {
    AddMethod("GetRoot", [](const std::vector<tVariant>&, tVariant& result) {
      result = tVariant::MakeI4(5);
      return true;
    });
    for (const char* name : kMethods)
      AddMethod(name, [](const std::vector<tVariant>&, tVariant&) { return false; });
  }
};

// A failed call does not hand out the answer of the call before it.
TEST_F(GrammarParserTest, AFailedCallNeverRepeatsTheLastAnswer) {
  unregister_automation_class(kGrammarParserClassId);
  ASSERT_TRUE(
      register_automation_class(kGrammarParserClassId, [] { return std::make_unique<tRootOnlyControl>(); }));
  tGrammarParser parser;
  EXPECT_EQ(parser.GetRoot(), 5);
  for (const tCall& one : every_call())
    if (std::string(one.name) != "GetRoot") {
      EXPECT_EQ(one.call(parser), one.failure) << one.name;
    }
}

// The control refuses arguments of the wrong number or kind.
TEST_F(GrammarParserTest, TheControlRefusesWrongArguments) {
  tGrammarParser parser;
  Load(parser, "SELECT a FROM t");
  EXPECT_TRUE(parser.Call("GetNumChildren", "\x03", 1));
  EXPECT_FALSE(parser.Call("GetNumChildren", "\x08", "1"));
  EXPECT_FALSE(parser.Call("GetChild", "\x03", 1));
  EXPECT_FALSE(parser.Call("Find", "\x03\x03", 1, 1));
  EXPECT_FALSE(parser.Call("SetGrammar", ""));
  EXPECT_FALSE(parser.Call("NoSuchMethod", ""));
}

TEST_F(GrammarParserTest, RealCallsWalkTheTree) {
  EXPECT_TRUE(register_sql_parser_control()) << "a second registration finds the first";
  tGrammarParser parser;
  Load(parser, "SELECT a, b AS c FROM t WHERE a > 1");
  const int32_t root = parser.GetRoot();
  ASSERT_EQ(root, 1);
  EXPECT_EQ(std::string(parser.GetLabel(root).Str()), "sql");
  EXPECT_EQ(parser.GetNumChildren(root), 1);
  const int32_t statement = parser.GetChild(root, 0);
  EXPECT_EQ(std::string(parser.GetLabel(statement).Str()), "query_exp");
  const int32_t query = parser.Find("/.query_exp.query_spec", root);
  ASSERT_GT(query, 0);
  const int32_t list = parser.Find(".select_list", query);
  ASSERT_GT(list, 0);
  EXPECT_EQ(parser.GetNumChildren(list), 2);
  // The index is the second argument: child 1 is the second entry, whose sibling is the first.
  const int32_t second = parser.GetChild(list, 1);
  EXPECT_EQ(std::string(parser.GetValue(second).Str()), "b AS c");
  EXPECT_EQ(parser.GetPrevSibling(second), parser.GetChild(list, 0));
  EXPECT_EQ(parser.GetPrevSibling(root), 0);
  EXPECT_EQ(parser.GetChild(list, 5), 0);
  EXPECT_EQ(std::string(parser.GetValue(parser.Find(".where_clause", query)).Str()), "WHERE a > 1");

  // A search gives its matches in document order, then 0; the pattern keeps a trailing blank.
  const int32_t search = parser.StartSearch(".*identifier ", list);
  ASSERT_GT(search, 0);
  std::vector<std::string> names;
  for (int32_t node = parser.FindNext(search); node > 0; node = parser.FindNext(search))
    names.emplace_back(parser.GetValue(node).Str());
  parser.EndSearch(search);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parser.FindNext(search), 0) << "an ended search finds nothing";
  EXPECT_EQ(parser.CountMatches(".*column_ref", query), 3);
  EXPECT_EQ(parser.CountMatches(".*no_such_label", query), 0);
  EXPECT_EQ(parser.Find(".*no_such_label", query), 0);

  // Handles that name no node, and malformed patterns.
  EXPECT_EQ(parser.GetNumChildren(99999), -1);
  EXPECT_EQ(std::string(parser.GetLabel(99999).Str()), "");
  EXPECT_EQ(parser.Find("no dot", root), -1);
  EXPECT_EQ(parser.StartSearch(".*identifier", 99999), -1);
}

TEST_F(GrammarParserTest, ErrorsAreDescribed) {
  tGrammarParser parser;
  EXPECT_FALSE(parser.SetGrammar("/no/such/folder/sql.gmr"));
  EXPECT_FALSE(std::string(parser.GetErrorDescription(0).Str()).empty());
  EXPECT_EQ(parser.Parse(), 0) << "no grammar, no tree";

  Load(parser, "SELECT a t FROM");
  const int32_t error = parser.Find("/.*ERROR", parser.GetRoot());
  ASSERT_GT(error, 0);
  EXPECT_GT(parser.GetNumChildren(error), 0);
  const std::string description = parser.GetErrorDescription(0).Str();
  EXPECT_NE(description.find("Syntax error"), std::string::npos) << description;
}

}  // namespace

}  // namespace grammar_parser_test
