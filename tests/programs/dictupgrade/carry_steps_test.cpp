// The carry-over of domains, templates, trigger-element choices, procedure templates, keywords and
// DDL settings.
#include <gtest/gtest.h>

#include "programs/dictupgrade/upgrade_steps.h"
#include "tests/programs/dictupgrade/upgrade_fixture.h"

namespace dictupgrade_test {
namespace carry_steps_test {
namespace {

using tCarrySteps = tUpgradeFolder;

tRow templ(int identifier, int element, const char* name, int user = 0) {
  tRow row{{"IDENTIFIER", std::to_string(identifier)},
           {"I_ELEMENT", std::to_string(element)},
           {"NAME", name},
           {"TEMPLATE", std::string("code of ") + name}};
  if (user) row["USER"] = std::to_string(user);
  return row;
}

std::vector<std::string> templates_seen(const char* table) {
  std::vector<std::string> seen;
  for (const tRow& row : tUpgradeFolder::Rows(table)) {
    seen.push_back(row.at("NAME") + ":" + row.at("IDENTIFIER") + "/" + row.at("USER"));
  }
  return seen;
}

TEST_F(tCarrySteps, MissingTablesMakeEveryStepDoNothing) {
  MakeTable("ddtempl.dbf", kTemplateFields, {}, {templ(1, 1, "SHIPPED")});
  MakeTable("old_dom.dbf", {{"IDENTIFIER", 'N', 5, 0}, {"NAME", 'C', 30, 0}}, {}, {{{"NAME", "MINE"}}});
  for (auto step : {upgrade_dddefdom, upgrade_ddtempl, upgrade_ddtrgelm, upgrade_ddprtmpl, upgrade_ddkeywrd,
                    upgrade_ddl}) {
    step(log_);
  }
  EXPECT_FALSE(log_.Failed()) << log_.Text();
  EXPECT_TRUE(log_.Lines().empty()) << log_.Text();
  EXPECT_EQ(templates_seen("ddtempl.dbf"), (std::vector<std::string>{"SHIPPED:1/"}));
}

TEST_F(tCarrySteps, UserDomainsComeWithTheFieldsBothLayoutsShareAndOnce) {
  MakeTable("dddefdom.dbf",
            {{"IDENTIFIER", 'N', 5, 0}, {"NAME", 'C', 30, 0}, {"TYPE", 'C', 10, 0}, {"NEWONE", 'C', 5, 0}},
            {}, {{{"IDENTIFIER", "4"}, {"NAME", "MONEY"}, {"TYPE", "N"}}});
  tRow deleted{{"IDENTIFIER", "0"}, {"NAME", "GONE"}, {kDeleted, ""}};
  MakeTable("old_dom.dbf",
            {{"IDENTIFIER", 'N', 5, 0}, {"NAME", 'C', 30, 0}, {"TYPE", 'C', 10, 0}, {"OLDONE", 'C', 5, 0}},
            {},
            {{{"IDENTIFIER", "0"}, {"NAME", "POSTCODE"}, {"TYPE", "C"}, {"OLDONE", "x"}},
             {{"IDENTIFIER", "4"}, {"NAME", "MONEY"}, {"TYPE", "N"}},
             deleted,
             {{"NAME", "EMPTYID"}}});
  upgrade_dddefdom(log_);
  upgrade_dddefdom(log_);  // the second run finds them carried
  const std::vector<tRow> rows = Rows("dddefdom.dbf");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (tRow{{"IDENTIFIER", "0"}, {"NAME", "POSTCODE"}, {"TYPE", "C"}, {"NEWONE", ""}}));
  EXPECT_EQ(rows[2].at("NAME"), "EMPTYID");
}

// Which templates are the user's, and the identifiers they get.
TEST_F(tCarrySteps, UserTemplatesGetFreeIdentifiersAndKeepTheOldOneInUser) {
  MakeTable("ddtempl.dbf", kTemplateFields, {},
            {templ(1, 1, "SHIPPED"), templ(40, 3, "HIGH"), templ(90007, 5, "TAKEN")});
  MakeTable("old_dtmp.dbf", kTemplateFields, {},
            {templ(90000, 2, "BOUNDARY"), templ(6, 6, "OWN_ELEMENT"), templ(12, 3, "MINE"),
             templ(90005, 4, "KEPT"), templ(90007, 4, "CLASHING")});
  upgrade_ddtempl(log_);
  const std::vector<std::string> first = templates_seen("ddtempl.dbf");
  EXPECT_EQ(first, (std::vector<std::string>{"SHIPPED:1/", "HIGH:40/", "TAKEN:90007/", "MINE:90008/12",
                                             "KEPT:90005/90005", "CLASHING:90009/90007"}));
  EXPECT_NE(log_.Text().find("identifier 90007 is taken in ddtempl.dbf"), std::string::npos) << log_.Text();
  EXPECT_EQ(Rows("ddtempl.dbf")[3].at("TEMPLATE"), "code of MINE");
  EXPECT_EQ(Rows("ddtempl.dbf")[3].at("I_ELEMENT"), "3");
  upgrade_ddtempl(log_);
  EXPECT_EQ(templates_seen("ddtempl.dbf"), first);
  EXPECT_FALSE(log_.Failed()) << log_.Text();
}

TEST_F(tCarrySteps, TriggerElementsFollowTheCarriedTemplates) {
  MakeTable("ddtempl.dbf", kTemplateFields, {}, {templ(1, 1, "SHIPPED"), templ(50, 2, "CARRIED", 12)});
  auto element = [](int identifier, int def, int cur) {
    return tRow{{"IDENTIFIER", std::to_string(identifier)},
                {"DEF_TEM_ID", std::to_string(def)},
                {"CUR_TEM_ID", std::to_string(cur)}};
  };
  MakeTable("ddtrgelm.dbf", kTriggerElementFields, {{"DDTRGID", "IDENTIFIER"}},
            {element(1, 1, 1), element(2, 1, 1), element(3, 1, 1), element(4, 1, 1)});
  MakeTable("old_dtrg.dbf", kTriggerElementFields, {},
            {element(1, 1, 12),   // used the user's template 12: now 50
             element(2, 1, 7),    // a template that was not carried: left alone
             element(3, 1, 1),    // its default
             element(9, 1, 12),   // no such element now
             element(4, 1, 0)});  // none: left alone
  upgrade_ddtrgelm(log_);
  EXPECT_EQ(Column("ddtrgelm.dbf", "CUR_TEM_ID"), (std::vector<std::string>{"50", "1", "1", "1"}));
  EXPECT_EQ(Column("ddtrgelm.dbf", "DEF_TEM_ID"), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(tCarrySteps, ProcedureTemplatesBeyondTheFirstFourOfASystemAreTheUsers) {
  MakeTable("ddprtmpl.dbf", kProcTemplateFields, {},
            {{{"IDENTIFIER", "30"}, {"DBMS", "ORACLE"}, {"NAME", "SHIPPED"}}});
  std::vector<tRow> old;
  for (int n = 1; n <= 5; ++n) {
    old.push_back(
        {{"IDENTIFIER", std::to_string(n)}, {"DBMS", "ORACLE"}, {"NAME", "ORA" + std::to_string(n)}});
  }
  old.push_back({{"IDENTIFIER", "90001"}, {"DBMS", "JET"}, {"NAME", "JETMINE"}});
  old.push_back({{"IDENTIFIER", "7"}, {"DBMS", "JET"}, {"NAME", "JET2"}});
  MakeTable("old_dprm.dbf", kProcTemplateFields, {{"DDPRTMDB", "DBMS"}}, old);
  upgrade_ddprtmpl(log_);
  upgrade_ddprtmpl(log_);
  EXPECT_EQ(templates_seen("ddprtmpl.dbf"),
            (std::vector<std::string>{"SHIPPED:30/", "JETMINE:90001/90001", "ORA5:90002/5"}));
  EXPECT_FALSE(log_.Failed()) << log_.Text();
}

TEST_F(tCarrySteps, KeywordsStayOffOnlyOnTheirExactKey) {
  auto word = [](const char* dbms, const char* keyword, const char* active) {
    return tRow{{"DBMS", dbms}, {"KEYWORD", keyword}, {"ACTIVE", active}};
  };
  MakeTable("ddkeywrd.dbf", kKeywordFields, {{"DDKWDBK", "DBMS+KEYWORD"}},
            {word("ORACLE", "level", "T"), word("ORACLE", "size", "T"), word("JET", "level", "T")});
  MakeTable("old_kwrd.dbf", kKeywordFields, {},
            {word("ORACLE", "level", "F"), word("ORACLE", "Size", "F"), word("JET", "level", "T"),
             word("MSSQL", "level", "F")});
  upgrade_ddkeywrd(log_);
  EXPECT_EQ(Column("ddkeywrd.dbf", "ACTIVE"), (std::vector<std::string>{"F", "T", "T"}));
}

TEST_F(tCarrySteps, DdlUserCodeAndChangedActionsAreCarried) {
  auto ddl = [](const char* object, const char* action, const char* xAction, const char* user,
                const char* code) {
    return tRow{{"DBMS", "ORACLE"}, {"OBJECT", object},    {"TYPE", "CREATE"}, {"PROPERTY", "P"},
                {"ACTION", action}, {"X_ACTION", xAction}, {"USER", user},     {"USER_CODE", code}};
  };
  MakeTable("ddl.dbf", kDdlFields,
            {{"DDLDBMS", "UPPER(DBMS)+UPPER(OBJECT)+UPPER(TYPE)+UPPER(PROPERTY)+UPPER(TO_DBMS)"}},
            {ddl("TABLE", "1", "1", "F", ""), ddl("INDEX", "1", "1", "F", ""), ddl("VIEW", "1", "2", "F", ""),
             ddl("CHECK", "1", "1", "F", "")});
  MakeTable("old_ddl.dbf", kDdlFields, {},
            {ddl("table", "3", "1", "F", ""),           // changed action, default unchanged: carried
             ddl("INDEX", "1", "1", "T", "create it"),  // user code
             ddl("VIEW", "3", "1", "F", ""),            // the shipped default changed: not carried
             ddl("CHECK", "1", "1", "F", "ignored")});  // nothing changed
  upgrade_ddl(log_);
  std::vector<std::string> seen;
  for (const tRow& row : Rows("ddl.dbf")) {
    seen.push_back(row.at("OBJECT") + ":" + row.at("ACTION") + row.at("USER") + ":" + row.at("USER_CODE"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TABLE:3F:", "INDEX:1T:create it", "VIEW:1F:", "CHECK:1F:"}));
}

}  // namespace
}  // namespace carry_steps_test
}  // namespace dictupgrade_test
