// The comparison frame: value and name rules, attribute lists through the COMPARE and MODIFY
// templates of the model's system, owners, attributes a field takes from its domain, and what a
// failing template leaves behind (the values from before it, one line per template and kind).

#include "sync/compare/compare_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "model/data_model.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"
#include "tests/sync/sync_compare_fixture.h"

namespace compare_frame_test {

namespace {

using sync_test::attribute_list;
using sync_test::node_lines;

TEST(CompareValues, NumbersNormalisedTextsAndCase) {
  struct tCase {
    const char* type;
    bool normalised;
    const char* model;
    const char* database;
    bool differ;
  };
  const tCase cases[] = {
      {"N", false, "10", "10.0", false},  // a trailing decimal zero is the same number
      {"N", false, "10", "10.5", true},
      {"F", false, "1e2", "100", false},
      {"N", false, "+5", "5", false},
      {"N", false, "abc", "0", false},  // no number counts as 0
      {"N", false, "abc", "1", true},
      {"N", false, "", "0", false},
      {"C", false, "abc", "ABC", false},  // other texts compare without regard to case
      {"C", false, "abc", "abd", true},
      {"", false, "10", "10.0", true},      // no meta type: a text
      {"C", true, "a > 1", "A > 1", true},  // a normalised text keeps its case
      {"C", true, "( a > 1 )", "(a>1)", false},
      {"C", true, "x = 'a b'", "x='ab'", true},  // blanks inside quotes stay
      {"C", true, "`x`=1", "x = 1", false},
      {"C", true, "x = 'a \" b'", "x='a \"b'", true},  // a double quote inside single quotes
  };
  for (const tCase& one : cases)
    EXPECT_EQ(attribute_values_differ(one.type, one.normalised, one.model, one.database), one.differ)
        << one.type << " " << one.normalised << " '" << one.model << "' '" << one.database << "'";
}

constexpr int32_t kEntity = 1001;
constexpr int32_t kPlainField = 2001;   // a field of a base type
constexpr int32_t kDomainField = 2002;  // a field of the user domain "Money"

const char* const kFailingCompare = "_echo partial; error {broken compare}";

class CompareFrameTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {
        {"TABLE", "MODIFY", "CODEPAGE", 1, ""},
        {"TABLE", "MODIFY", "LOCATION", 0, "ALTER TABLE x"},  // changeable through its code alone
        {"TABLE", "MODIFY", "OWNER", 1, ""},
        {"TABLE", "COMPARE", "OWNER", 0,
         "_echo [get_current_text]\nset _database_value [string map {@host {}} $_database_value]"},
        // The COMPARE template sees the model value as the current text and the database's in
        // _database_value, and hands both back.
        {"TABLE", "COMPARE", "LOCATION", 0,
         "_echo [string toupper [get_current_text]]\nset _database_value [string trim $_database_value "
         "{[]}]"},
        {"FIELD", "MODIFY", "RULE_EXP", 1, ""},
        {"FIELD", "MODIFY", "ENUMTYPE", 1, ""},
        {"FIELD", "MODIFY", "E_DEFAULT", 1, ""},
        {"FIELD", "MODIFY", "E_MESSAGE", 1, ""},
        {"FIELD", "COMPARE", "E_MESSAGE", 0, kFailingCompare},
        {"FIELD", "DOMAIN_ATTR", "E_DEFAULT", 0,
         "if {[_cur_object] == " + std::to_string(kDomainField) +
             " && [get_owner] eq {shop}} {set domain_attr 1}"},
        {"FIELD", "DOMAIN_ATTR", "COUNTER", 0, "set domain_attr 1\nerror {broken domain test}"},
    };
  }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    entityRecord = AddEntity(kEntity, "Orders");
    AddField(entityRecord, 1, {kPlainField, "Amount", "", 0, 0, false, true, false, "0"});
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kEntity));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(put_field_long(entity.Get(), "CODEPAGE", 10));
    ASSERT_TRUE(put_field_text(entity.Get(), "LOCATION", "data"));
    ASSERT_TRUE(put_field_text(entity.Get(), "DESCRIPT", "notes"));
    entity->Flush();
    // The user domain and a field drawn from it, as the field sheet applies a chosen domain.
    domainId =
        AddObject(model->GetDomainsDescr(), {{"D_NAME", "Money"}, {"E_DEFAULT", "7"}, {"COUNTER", "F"}});
    AddField(entityRecord, 2, {kDomainField, "Price", "", 0, 0, false, true, false, ""});
    tRef<tFieldDescr> price(Field(kDomainField));
    ASSERT_TRUE(price);
    ASSERT_TRUE(price->PutFieldLong(domainId, price->Column("I_DOMAIN")));
    price->ApplyDomain(domainId);
    price->Flush();
    ASSERT_EQ(std::string(field_text(price.Get(), "E_DEFAULT").Str()), "7");
  }

  tFieldDescr* Field(int32_t id) { return static_cast<tFieldDescr*>(model->GetFieldById(id)); }
  void SetField(int32_t id, const char* name, const char* value) {
    tRef<tFieldDescr> field(Field(id));
    ASSERT_TRUE(field);
    ASSERT_TRUE(put_field_text(field.Get(), name, value)) << name;
    field->Flush();
  }

  int32_t entityRecord = 0;
  int32_t domainId = 0;
};

TEST_F(CompareFrameTest, ValueTexts) {
  EXPECT_EQ(std::string(tDataModel::BoolText(true).Str()), "T");
  EXPECT_EQ(std::string(tDataModel::BoolText(false).Str()), "F");
  const std::pair<char, const char*> rules[] = {{'C', "Cascade"},     {'R', "Restrict"},  {'N', "Set Null"},
                                                {'D', "Set Default"}, {'G', "No Change"}, {'I', "Ignore"},
                                                {' ', "Ignore"},      {'c', "Ignore"},    {'\0', "Ignore"}};
  for (const auto& [letter, text] : rules)
    EXPECT_EQ(std::string(tDataModel::RuleActionText(letter).Str()), text) << static_cast<int>(letter);
}

TEST_F(CompareFrameTest, NamesDifferUnderTheModelsCaseRule) {
  struct tCase {
    const char* caseSens;
    const char* first;
    const char* second;
    bool differ;
  };
  const tCase cases[] = {
      {"F", "Orders", "ORDERS", false}, {"T", "Orders", "ORDERS", true},
      {"T", "Orders", "Orders", false}, {"F", "Orders ", "Orders", true},  // names are never trimmed
      {"F", "Orders", "Order", true},
  };
  for (const tCase& one : cases) {
    model->PutSetting("CASE_SENS", one.caseSens);
    EXPECT_EQ(model->IsCaseSensitive(), *one.caseSens == 'T');
    EXPECT_EQ(model->NamesDiffer(one.first, one.second), one.differ)
        << one.caseSens << " '" << one.first << "' '" << one.second << "'";
  }
}

// The entity's own attributes: what differs and can be changed is a property of the entity's
// node, with the values as they stand after the COMPARE template.
TEST_F(CompareFrameTest, AttributeListsOfATable) {
  struct tCase {
    const char* title;
    std::string attributes;
    std::vector<std::string> nodes;
  };
  const std::string node = "Entity|Orders|2|" + std::to_string(kEntity) + "|";
  const tCase cases[] = {
      {"empty list", "", {}},
      {"number with a decimal zero", attribute_list({{"CODEPAGE", " 10.0 "}}), {}},
      {"number differs", attribute_list({{"CODEPAGE", "12"}}), {node + "CODEPAGE|10|12|"}},
      {"no MODIFY template", attribute_list({{"DESCRIPT", "other notes"}}), {}},
      {"unknown name passed over",
       attribute_list({{"NOSUCH", "x"}, {"CODEPAGE", "12"}}),
       {node + "CODEPAGE|10|12|"}},
      {"the delimiter is the last character", "CODEPAGE|12|", {node + "CODEPAGE|10|12|"}},
      {"equal after the COMPARE template", attribute_list({{"LOCATION", "[DATA]"}}), {}},
      {"values after the COMPARE template",
       attribute_list({{"LOCATION", "[other]"}}),
       {node + "LOCATION|DATA|other|"}},
      {"two differences on one node",
       attribute_list({{"CODEPAGE", "11"}, {"LOCATION", "x"}}),
       {node + "CODEPAGE|10|11|", node + "LOCATION|DATA|x|"}},
  };
  for (const tCase& one : cases) {
    NewRoot();
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kEntity));
    model->CompareAttributes(entity.Get(), kEntity, "Orders", "TABLE", "Entity", one.attributes.c_str(),
                             root.Get());
    EXPECT_EQ(node_lines(*root), one.nodes) << one.title;
    EXPECT_EQ(std::string(model->CurrentOutputFile.Str()), "##^##") << one.title;
  }
}

// The engine's start script runs once before the first template of a list, and its clear script
// after the list; a list whose attributes have no template runs neither.
TEST_F(CompareFrameTest, TheEngineStartsOnlyForAListWithTemplates) {
  for (const char* script : {"INIT.TCL", "CLEAR.TCL"}) {
    std::ofstream file(SystemFolder() + "/" + script, std::ios::app);
    file << "\nincr ::" << (std::string(script) == "INIT.TCL" ? "starts" : "clears") << "\n";
  }
  struct tCase {
    std::string attributes;
    const char* runs;  // starts and clears
  };
  const tCase cases[] = {
      {"", "0 0"},
      {attribute_list({{"CODEPAGE", "12"}, {"DESCRIPT", "x"}}), "0 0"},
      {attribute_list({{"LOCATION", "a"}, {"CODEPAGE", "12"}, {"LOCATION", "b"}}), "1 1"},
  };
  for (const tCase& one : cases) {
    Answer("set ::starts 0; set ::clears 0");
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), kEntity));
    model->CompareAttributes(entity.Get(), kEntity, "Orders", "TABLE", "Entity", one.attributes.c_str(),
                             root.Get());
    EXPECT_EQ(Answer("list $::starts $::clears"), one.runs) << one.attributes;
  }
}

// A field's attributes: RULE_EXP and ENUMTYPE compare in normalised form with their case kept,
// other texts without regard to case.
TEST_F(CompareFrameTest, AttributeListsOfAField) {
  SetField(kPlainField, "RULE_EXP", "Amount > 0");
  SetField(kPlainField, "ENUMTYPE", "'a', 'b'");
  SetField(kPlainField, "E_DEFAULT", "none");
  struct tCase {
    std::string attributes;
    std::vector<std::string> nodes;
  };
  const std::string node = "Field|Amount|2|" + std::to_string(kPlainField) + "|";
  const tCase cases[] = {
      {attribute_list({{"RULE_EXP", "Amount>0"}}), {}},
      {attribute_list({{"RULE_EXP", "AMOUNT > 0"}}), {node + "RULE_EXP|Amount > 0|AMOUNT > 0|"}},
      {attribute_list({{"ENUMTYPE", "'a','b'"}}), {}},
      {attribute_list({{"ENUMTYPE", "'a','B'"}}), {node + "ENUMTYPE|'a', 'b'|'a','B'|"}},
      {attribute_list({{"E_DEFAULT", "NONE"}}), {}},
      {attribute_list({{"E_DEFAULT", "some"}}), {node + "E_DEFAULT|none|some|"}},
  };
  for (const tCase& one : cases) {
    NewRoot();
    tRef<tFieldDescr> field(Field(kPlainField));
    model->CompareFieldAttributes(field.Get(), one.attributes.c_str(), "shop", root.Get());
    EXPECT_EQ(node_lines(*root), one.nodes) << one.attributes;
  }
}

// A failing COMPARE template is no difference: the values from before it are compared, and the
// failure is one line for the template and kind however many objects met it.
TEST_F(CompareFrameTest, AFailingCompareTemplateKeepsTheValuesAndIsReportedOnce) {
  SetField(kPlainField, "E_MESSAGE", "too small");
  SetField(kDomainField, "E_MESSAGE", "too big");
  tSyncProblems problems(model.Get());
  ASSERT_EQ(tSyncProblems::Of(model.Get()), &problems);
  const std::string plainNode = "Field|Amount|2|" + std::to_string(kPlainField) + "|";
  struct tCase {
    int32_t field;
    std::string attributes;
    std::vector<std::string> nodes;
  };
  const tCase cases[] = {
      {kPlainField, attribute_list({{"E_MESSAGE", "too small"}}), {}},
      {kDomainField, attribute_list({{"E_MESSAGE", "TOO BIG"}}), {}},
      {kPlainField, attribute_list({{"E_MESSAGE", "other"}}), {plainNode + "E_MESSAGE|too small|other|"}},
  };
  for (const tCase& one : cases) {
    NewRoot();
    tRef<tFieldDescr> field(Field(one.field));
    model->CompareFieldAttributes(field.Get(), one.attributes.c_str(), "shop", root.Get());
    EXPECT_EQ(node_lines(*root), one.nodes) << one.attributes;
  }
  EXPECT_EQ(problems.FailureCount(), 3);
  ASSERT_EQ(problems.Lines().size(), 1u);
  const std::string line = problems.Lines()[0].Str();
  EXPECT_NE(line.find("FIELD - COMPARE - E_MESSAGE"), std::string::npos) << line;
  EXPECT_NE(line.find("Field"), std::string::npos) << line;
  EXPECT_NE(line.find("broken compare"), std::string::npos) << line;
  EXPECT_TRUE(lines.received.empty()) << "nothing reaches the window before the pass ends";
  EXPECT_TRUE(problems.WriteToMessages());
  EXPECT_EQ(lines.received, std::vector<std::string>{line});
  EXPECT_FALSE(problems.WriteToMessages());

  // The convention itself: false, and both values as they were.
  tString modelValue("m");
  tString databaseValue("d");
  EXPECT_FALSE(model->RunCompareTemplate("FIELD", "E_MESSAGE", "Field", modelValue, databaseValue));
  EXPECT_EQ(std::string(modelValue.Str()), "m");
  EXPECT_EQ(std::string(databaseValue.Str()), "d");
  // No template: true, values unchanged.
  EXPECT_TRUE(model->RunCompareTemplate("FIELD", "RULE_EXP", "Field", modelValue, databaseValue));
  EXPECT_EQ(std::string(modelValue.Str()), "m");
}

// Outside a pass's log a failure still reaches the messages window, as one line per failure.
TEST_F(CompareFrameTest, AFailureWithoutALogGoesStraightToTheMessages) {
  ASSERT_EQ(tSyncProblems::Of(model.Get()), nullptr);
  SetField(kPlainField, "E_MESSAGE", "too small");
  tRef<tFieldDescr> field(Field(kPlainField));
  model->CompareFieldAttributes(field.Get(), attribute_list({{"E_MESSAGE", "x"}}).c_str(), "shop",
                                root.Get());
  ASSERT_EQ(lines.received.size(), 1u);
  EXPECT_NE(lines.received[0].find("FIELD - COMPARE - E_MESSAGE"), std::string::npos) << lines.received[0];
}

TEST_F(CompareFrameTest, AttributesFromTheDomainAsTheTemplateDecides) {
  struct tCase {
    const char* title;
    int32_t field;
    const char* attribute;
    const char* owner;
    const char* fieldDefault;  // null keeps the field's
    bool fromDomain;
  };
  const tCase cases[] = {
      {"same default, the template says so", kDomainField, "E_DEFAULT", "shop", nullptr, true},
      {"the template asks for the owner", kDomainField, "E_DEFAULT", "other", nullptr, false},
      {"no DOMAIN_ATTR template", kDomainField, "NULL", "shop", nullptr, false},
      {"a base type is no domain", kPlainField, "E_DEFAULT", "shop", nullptr, false},
      {"the field's own default", kDomainField, "E_DEFAULT", "shop", "8", false},
  };
  // The template sees the field as the current object and the owner as the current owner.
  {
    tRef<tFieldDescr> price(Field(kDomainField));
    ASSERT_TRUE(model->IsDomainAttribute(price.Get(), "E_DEFAULT", "shop"));
    EXPECT_EQ(model->CurrentObject, kDomainField);
    EXPECT_EQ(std::string(model->CurrentOwner.Str()), "shop");
  }
  for (const tCase& one : cases) {
    if (one.fieldDefault != nullptr) SetField(one.field, "E_DEFAULT", one.fieldDefault);
    tRef<tFieldDescr> field(Field(one.field));
    EXPECT_EQ(model->IsDomainAttribute(field.Get(), one.attribute, one.owner), one.fromDomain) << one.title;
    if (std::string(one.attribute) == "E_DEFAULT") {
      EXPECT_EQ(model->IsDomainDefault(field.Get(), one.owner), one.fromDomain) << one.title;
    }
  }
}

// A default object decides by its number, whatever the default texts say.
TEST_F(CompareFrameTest, ADomainDefaultObjectDecidesByNumber) {
  {
    tRef<tDescriptor> domain(model->GetDomainById(domainId));
    ASSERT_TRUE(domain);
    ASSERT_TRUE(put_field_long(domain.Get(), "I_DEFAULT", 5));
    domain->Flush();
  }
  SetField(kDomainField, "E_DEFAULT", "8");
  struct tCase {
    const char* fieldDefaultId;
    bool fromDomain;
  };
  const tCase cases[] = {{"5", true}, {"6", false}, {"0", false}};  // 0: the texts 8 and 7 decide
  for (const tCase& one : cases) {
    SetField(kDomainField, "I_DEFAULT", one.fieldDefaultId);
    tRef<tFieldDescr> field(Field(kDomainField));
    EXPECT_EQ(model->IsDomainDefault(field.Get(), "shop"), one.fromDomain) << one.fieldDefaultId;
  }
}

// An attribute the field takes from its domain in the database is not compared; a failing
// DOMAIN_ATTR template answers false whatever it set before failing, and is reported.
TEST_F(CompareFrameTest, DomainAttributesArePassedOver) {
  tSyncProblems problems(model.Get());
  const std::string attributes = attribute_list({{"E_DEFAULT", "9"}});
  tRef<tFieldDescr> price(Field(kDomainField));
  model->CompareFieldAttributes(price.Get(), attributes.c_str(), "shop", root.Get());
  EXPECT_TRUE(node_lines(*root).empty());
  model->CompareFieldAttributes(price.Get(), attributes.c_str(), "other", root.Get());
  EXPECT_EQ(node_lines(*root),
            std::vector<std::string>{"Field|Price|2|" + std::to_string(kDomainField) + "|E_DEFAULT|7|9|"});
  EXPECT_TRUE(problems.IsEmpty());
  EXPECT_FALSE(model->IsDomainAttribute(price.Get(), "COUNTER", "shop"));
  ASSERT_EQ(problems.Lines().size(), 1u);
  EXPECT_NE(std::string(problems.Lines()[0].Str()).find("FIELD - DOMAIN_ATTR - COUNTER"), std::string::npos);
}

TEST_F(CompareFrameTest, Owners) {
  struct tCase {
    const char* keyword;
    const char* modelOwner;
    const char* databaseOwner;
    const char* recorded;  // the database value of the OWNER difference; null for none
  };
  const tCase cases[] = {
      {"TABLE", "", "sales", nullptr},  // an empty model owner never differs
      {"TABLE", "  ", "sales", nullptr},
      {"TABLE", "shop", "SHOP", nullptr},  // owners compare without regard to case
      {"TABLE", "shop", "sales", "sales"},
      {"TABLE", "shop", "", ""},
      {"VIEW", "shop", "sales", nullptr},        // the system cannot change a view's owner
      {"TABLE", "shop", "shop@host", nullptr},   // equal after the COMPARE template
      {"TABLE", "shop", "sales@host", "sales"},  // recorded as the template left it
  };
  for (const tCase& one : cases) {
    NewRoot();
    model->CompareOwner(kEntity, "Orders", one.keyword, "Entity", one.modelOwner, one.databaseOwner,
                        root.Get());
    std::vector<std::string> expected;
    if (one.recorded != nullptr)
      expected.push_back("Entity|Orders|2|" + std::to_string(kEntity) + "|OWNER|" + one.modelOwner + "|" +
                         one.recorded + "|");
    EXPECT_EQ(node_lines(*root), expected)
        << one.keyword << " '" << one.modelOwner << "' '" << one.databaseOwner << "'";
  }
}

}  // namespace

}  // namespace compare_frame_test
