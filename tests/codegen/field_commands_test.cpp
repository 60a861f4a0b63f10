// The field, domain and keyword commands on a MYSQL 5 model: physical types with their length
// parts, foreign-key facts of fields, base-type editability, entity facts and keywords.

#include <gtest/gtest.h>

#include <string>

#include "tests/codegen/template_fixture.h"

namespace {

using template_test::tFieldRow;

class FieldCommandsTest : public template_test::tTemplateTest {};

TEST_F(FieldCommandsTest, PhysicalTypesFillTheirLengthParts) {
  AddEntity(101, "T");
  const struct {
    int32_t id;
    const char* type;
    int32_t len, dec;
    const char* answer;
  } cases[] = {
      {401, "VARCHAR(*)", 40, 0, "VARCHAR(40)"},
      {402, "NUMERIC(,)", 10, 2, "NUMERIC(10,2)"},
      {403, "DECIMAL(,)", 0, 0, "DECIMAL(0,0)"},
      {404, "INT", 11, 0, "INT"},
      {405, "CHAR(*) BINARY", 5, 0, "CHAR(5)"},                  // the word after the parenthesis goes
      {406, "FLOAT(8) UNSIGNED, ZEROFILL", 7, 3, "FLOAT(7,3)"},  // a "," anywhere after "("
      {407, "", 9, 0, ""},
  };
  int32_t number = 0;
  for (const auto& c : cases) AddField(101, ++number, {c.id, "F", c.type, c.len, c.dec});
  for (const auto& c : cases) EXPECT_EQ(Answer("_ph_type " + std::to_string(c.id)), c.answer) << c.type;
  EXPECT_EQ(Answer("_ph_type 999"), "");

  // Domains: a model domain takes its base type's type text with its own length and decimals.
  AddRow(model_rows::kDom, {{"IDENTIFIER", "701"},
                            {"D_NAME", "AMOUNT"},
                            {"TYPE", "N"},
                            {"I_TYPE", "92210"},
                            {"LEN", "12"},
                            {"DEC", "3"}});
  AddRow(model_rows::kDom, {{"IDENTIFIER", "702"},
                            {"D_NAME", "CODE"},
                            {"TYPE", "C"},
                            {"I_TYPE", "92201"},
                            {"LEN", "8"},
                            {"DEC", "0"}});
  AddRow(model_rows::kDom, {{"IDENTIFIER", "703"},
                            {"D_NAME", "COUNT"},
                            {"TYPE", "N"},
                            {"I_TYPE", "92208"},
                            {"LEN", "11"},
                            {"DEC", "0"}});
  EXPECT_EQ(Answer("_dom_ph_type 701"), "DECIMAL(12,3)");
  EXPECT_EQ(Answer("_dom_ph_type 702"), "VARCHAR(8)");
  EXPECT_EQ(Answer("_dom_ph_type 703"), "INT");
  EXPECT_EQ(Answer("_dom_ph_type 92201"), "VARCHAR(30)");
  EXPECT_EQ(Answer("_dom_ph_type 999"), "");

  // Editability is the base type's.
  for (const auto& [script, answer] :
       std::initializer_list<std::pair<const char*, const char*>>{{"_org_edit_len 701", "TRUE"},
                                                                  {"_org_edit_dec 701", "TRUE"},
                                                                  {"_org_edit_len 702", "TRUE"},
                                                                  {"_org_edit_dec 702", "FALSE"},
                                                                  {"_org_edit_len 703", "FALSE"},
                                                                  {"_org_edit_len 92210", "TRUE"},
                                                                  {"_org_edit_len 999", "FALSE"}})
    EXPECT_EQ(Answer(script), answer) << script;
  // The base type of a domain that is gone.
  AddRow(model_rows::kDom, {{"IDENTIFIER", "704"}, {"D_NAME", "LOST"}, {"TYPE", "N"}, {"I_TYPE", "99999"}});
  EXPECT_EQ(Answer("_org_edit_len 704"), "FALSE");
}

TEST_F(FieldCommandsTest, ForeignKeyFactsOfFields) {
  AddEntity(101, "PARENT");
  AddEntity(102, "CHILD");
  AddEntity(103, "GRANDCHILD");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true});
  AddField(102, 1, {402, "P_ID", "INT", 11, 0, true});
  AddField(103, 1, {403, "C_ID", "INT", 11, 0, false});
  AddField(103, 2, {404, "NOTE", "INT", 11, 0, false});
  AddRow(model_rows::kEnt, {{"IDENTIFIER", "104"}, {"NAME", "FILED"}, {"DBMS", "DBASE"}});
  AddRow(model_rows::kFk,
         {{"I_RELATION", "301"}, {"I_FIELD", "402"}, {"I_PARENT", "401"}, {"I_ANCESTOR", "401"}});
  AddRow(model_rows::kFk, {{"I_RELATION", "302"},
                           {"I_FIELD", "403"},
                           {"I_PARENT", "402"},
                           {"I_ANCESTOR", "401"},
                           {"OBJ_ATTR", "12|"}});
  const struct {
    const char* script;
    const char* answer;
  } cases[] = {
      {"_fld_fk 402", "1"},
      {"_fld_fk 401", "0"},
      {"_fld_fk 999", "0"},
      {"_fld_parent 403 302", "  402"},
      {"_fld_parent 403 301", "    0"},
      {"_fld_parent 999 302", "    0"},
      {"_fld_ancestor 403", "  401"},
      {"_fld_ancestor 402", "  401"},
      {"_fld_ancestor 404", "    0"},
      {"_fld_fk_obj_attr 403", "12|"},
      {"_fld_fk_obj_attr 404", ""},
      {"_ent_is_xbase 101", "0"},
      {"_ent_is_xbase 104", "1"},
      {"_ent_is_xbase 999", "0"},
      {"_ent_has_sequence 101", "FALSE"},
      {"is_keyword select", "TRUE"},
      {"is_keyword CUSTOMER", "FALSE"},
      {"owner_predicate", "FALSE"},
      {"owner_predicate any words", "FALSE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Answer(c.script), c.answer) << c.script;

  for (const char* script : {"_ph_type", "_fld_parent 403", "_fld_fk 1 2", "is_keyword"}) {
    auto [ok, result] = Eval(script);
    EXPECT_FALSE(ok) << script;
    EXPECT_NE(result.find("Wrong number of arguments"), std::string::npos) << script << ": " << result;
  }
}

}  // namespace
