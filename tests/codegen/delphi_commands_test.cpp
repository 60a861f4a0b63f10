// The Delphi generation commands: key pairs of relationship chains, string literals, query
// parameters and their binary list, and the entries of a module.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/codegen/template_fixture.h"

namespace delphi_commands_test {

namespace {

using template_test::tFieldRow;

class DelphiCommandsTest : public template_test::tTemplateTest {};

TEST_F(DelphiCommandsTest, TextCommands) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"delphi_add_apost abc", "'abc'"},
      {"delphi_add_apost '", "#39"},
      {"delphi_add_apost {}", ""},
      {"delphi_add_apost {it's}", "'it'#39's'"},
      {"delphi_add_apost {'a''}", "#39'a'#39#39"},
      {"delphi_get_params {SELECT * FROM T WHERE A = :A AND B = :b_2 OR C = :A}", "A b_2 A"},
      {"delphi_get_params {SELECT 1}", ""},
      {"delphi_get_params {WHERE A = : x}", "{}"},
      {"delphi_params_to_binary {}", "01000000"},
      {"delphi_params_to_binary {ID N}", "010002000249000000004400000000014E00000000"},
      // Bytes above 127 keep their value (the two bytes of a UTF-8 letter).
      {"delphi_params_to_binary \xC3\xA9",
       "01000100"
       "02"
       "C300000000"
       "A900000000"},
  };
  for (const auto& [script, answer] : cases) EXPECT_EQ(Answer(script), answer) << script;
  EXPECT_FALSE(Eval("delphi_params_to_binary {{a b}").first);  // not a list
  EXPECT_FALSE(Eval("delphi_add_apost a b").first);
}

TEST_F(DelphiCommandsTest, ChainKeysAndModuleEntries) {
  AddEntity(101, "MASTER");
  AddEntity(102, "DETAIL");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true});
  AddField(101, 2, {402, "PART", "INT", 11, 0, true});
  AddField(102, 1, {403, "M_ID", "INT", 11, 0, true});
  AddField(102, 2, {404, "M_PART", "INT", 11, 0, true});
  AddRow(model_rows::kRel, {{"IDENTIFIER", "301"}, {"NAME", "R"}, {"I_PARENT", "101"}, {"I_CHILD", "102"}});
  AddRow(model_rows::kFk, {{"I_RELATION", "301"}, {"I_FIELD", "403"}, {"I_PARENT", "401"}});
  AddRow(model_rows::kFk, {{"I_RELATION", "301"}, {"I_FIELD", "404"}, {"I_PARENT", "402"}});
  const int32_t first =
      AddRow(model_rows::kPtq, {{"IDENTIFIER", "901"}, {"I_MODULE", "1"}, {"REL_LIST", "301|"}});
  const int32_t second =
      AddRow(model_rows::kPtq, {{"IDENTIFIER", "902"}, {"I_MODULE", "1"}, {"REL_LIST", ""}});
  AddRow(model_rows::kPtq, {{"IDENTIFIER", "903"}, {"I_MODULE", "2"}});
  const int32_t field =
      AddRow(model_rows::kPfl, {{"IDENTIFIER", "951"}, {"I_TABLE", "901"}, {"REL_LIST", "301|"}});

  EXPECT_EQ(Answer("_master_keys 901"), "2 401 402 403 404");
  EXPECT_EQ(Answer("_master_keys 902"), "0");
  EXPECT_EQ(Answer("_master_keys 999"), "");
  EXPECT_EQ(Answer("_lookup_keys 951"), "2 401 402 403 404");
  EXPECT_EQ(Answer("_lookup_keys 999"), "");
  EXPECT_EQ(Answer("_compo_list 1"), "901 " + std::to_string(first) + " 902 " + std::to_string(second));
  EXPECT_EQ(Answer("_compo_list 7"), "");
  EXPECT_EQ(Answer("_compo_fld_list 901"), "951 " + std::to_string(field));
  EXPECT_EQ(Answer("_compo_fld_list 902"), "");
  EXPECT_FALSE(Eval("_master_keys").first);
}

}  // namespace

}  // namespace delphi_commands_test
