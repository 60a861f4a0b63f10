// The field, domain and keyword commands on a MYSQL 5 model: physical types with their length
// parts, foreign-key facts of fields, base-type editability, entity facts and keywords.

#include <gtest/gtest.h>

#include <string>

#include "tests/codegen/template_fixture.h"

namespace field_commands_test {

namespace {

using template_test::tFieldRow;

class FieldCommandsTest : public template_test::tTemplateTest {};

// TYPE holds only the base type's letter: the type text comes from the base type the field's
// I_TYPE names, whether the base type was chosen or came with a model domain.
TEST_F(FieldCommandsTest, PhysicalTypesFillTheirLengthParts) {
  AddEntity(101, "T");
  const struct {
    int32_t id;
    const char* type;
    int32_t len, dec;
    int32_t baseType;
    const char* answer;
  } cases[] = {
      {401, "VARCHAR(*)", 40, 0, 92201, "VARCHAR(40)"}, {402, "DECIMAL(,)", 10, 2, 92210, "DECIMAL(10,2)"},
      {403, "DECIMAL(,)", 5, 0, 92210, "DECIMAL(5,0)"}, {404, "INT", 11, 0, 92208, "INT"},
      {405, "CHAR(*)", 5, 0, 92202, "CHAR(5)"},         {406, "BIT(*)", 1, 0, 92219, "BIT(1)"},
      {407, "DATETIME", 0, 0, 92215, "DATETIME"},
  };
  int32_t number = 0;
  for (const auto& c : cases)
    AddField(101, ++number, {c.id, "F", c.type, c.len, c.dec, false, true, false, "", c.baseType});
  for (const auto& c : cases) {
    EXPECT_EQ(Answer("_ph_type " + std::to_string(c.id)), c.answer) << c.type;
    // What the field holds is the letter, never the type text.
    EXPECT_EQ(Answer("_get_attr DDFLD [lindex [_get_fld " + std::to_string(c.id) + "] 1] TYPE x").size(), 1u)
        << c.type;
  }
  // A field made with the system's default type, one with a model domain, one whose base type
  // is gone.
  AddField(101, ++number, {408, "PLAIN", "", 0, 0});
  EXPECT_EQ(Answer("_ph_type 408"), "VARCHAR(30)");
  AddRow(model_rows::kDom, {{"IDENTIFIER", "710"},
                            {"DBMS", "MYSQL 5"},
                            {"D_NAME", "PRICE"},
                            {"TYPE", "N"},
                            {"I_TYPE", "92210"},
                            {"LEN", "9"},
                            {"DEC", "3"}});
  AddField(101, ++number, {409, "PRICED", "", 0, 0});
  {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model->GetFieldById(409)));
    ASSERT_TRUE(field);
    field->PutFieldLong(710, field->Column("I_DOMAIN"));
    field->ApplyDomain(710);
    field->Flush();
  }
  EXPECT_EQ(Answer("_ph_type 409"), "DECIMAL(9,3)");
  PutRow(model_rows::kFld, AddField(101, ++number, {410, "LOST", "", 0, 0}), "I_TYPE", "99999");
  EXPECT_EQ(Answer("_ph_type 410"), "");
  EXPECT_EQ(Answer("_ph_type 999"), "");

  // The script fallback, used while the program has no command of that name, agrees.
  Answer("rename _ph_type {}; source [file join {" + SystemFolder() + "} dalvo._tc]");
  for (const auto& c : cases)
    EXPECT_EQ(Answer("_ph_type " + std::to_string(c.id)), c.answer) << "script: " << c.type;
  EXPECT_EQ(Answer("_ph_type 408"), "VARCHAR(30)");
  EXPECT_EQ(Answer("_ph_type 409"), "DECIMAL(9,3)");
}

TEST_F(FieldCommandsTest, DomainTypesAndEditability) {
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
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddField(102, 1, {402, "P_ID", "INT", 11, 0, true, false, false, "", 92208});
  AddField(103, 1, {403, "C_ID", "INT", 11, 0, false, true, false, "", 92208});
  AddField(103, 2, {404, "NOTE", "INT", 11, 0, false, true, false, "", 92208});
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

}  // namespace field_commands_test
