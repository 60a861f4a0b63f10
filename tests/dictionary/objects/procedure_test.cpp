// Procedures: numbering over the whole model, renumbering on deletion, names within an entity,
// template code and the steps that bring older models up to date.

#include "dictionary/objects/procedure_descr.h"
#include "model/data_dict.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace procedure_test {
namespace {

class ProceduresTest : public tObjectTableTest {
 protected:
  tProceduresDescr* All() { return static_cast<tProceduresDescr*>(model->GetProceduresDescr()); }
  tRef<tProcedureDescr> Procedure(int32_t record) {
    return tRef<tProcedureDescr>(static_cast<tProcedureDescr*>(All()->GetItem(record)));
  }
  // NAME:NUMBER of every procedure in identifier order.
  std::vector<std::string> Numbers() {
    std::vector<std::string> numbers;
    for (int32_t record = All()->First(); record > 0; record = All()->Skip(record, 1))
      numbers.push_back(RowText(kDdPrc, record, "NAME") + ":" + RowText(kDdPrc, record, "NUMBER"));
    return numbers;
  }
};

TEST_F(ProceduresTest, NumbersRunAcrossEntities) {
  for (int number = 1; number <= 7; ++number)
    AddRow(kDdPrc, {{"IDENTIFIER", std::to_string(1700 + number)},
                    {"I_ENTITY", "101"},
                    {"NAME", "P" + std::to_string(number)},
                    {"NUMBER", std::to_string(number)}});
  tRef<tProceduresDescr> ofEntity(new tProceduresDescr(model.Get(), 102));
  const int32_t first = model->PeekId(ID_PRC);
  const int32_t record = ofEntity->Append();
  ASSERT_GT(record, 0);
  tRef<tProcedureDescr> added = Procedure(record);
  EXPECT_EQ(added->GetNumber(), 8);
  EXPECT_EQ(added->GetEntityId(), 102);
  EXPECT_EQ(added->GetIdentifier(), first);
  EXPECT_EQ(ofEntity->Count() > 0, true);
  EXPECT_EQ(Names(ofEntity.Get()).size(), 1U);
}

TEST_F(ProceduresTest, DeleteRenumbersAllProcedures) {
  for (int number = 1; number <= 5; ++number) {
    const int32_t record = All()->Append();
    PutRow(kDdPrc, record, "NAME", "P" + std::to_string(number));
    PutRow(kDdPrc, record, "I_ENTITY", number % 2 == 0 ? "101" : "102");
  }
  const int32_t third = All()->FindName("P3");
  const int32_t id = Procedure(third)->GetIdentifier();
  notices->notices.clear();
  tRef<tProceduresDescr> ofEntity(new tProceduresDescr(model.Get(), 102));
  ASSERT_TRUE(ofEntity->DeleteAt(third));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"P1:1", "P2:2", "P4:3", "P5:4"}));
  EXPECT_EQ(notices->notices, (std::vector<std::string>{"ProcedureDeleted " + std::to_string(id) + " 102"}));
}

TEST_F(ProceduresTest, NamesAndNoticesKeepTheEntity) {
  const int32_t record = All()->Append();
  tRef<tProcedureDescr> procedure = Procedure(record);
  ASSERT_TRUE(Put(procedure.Get(), "I_ENTITY", "101"));
  notices->notices.clear();
  ASSERT_TRUE(Put(procedure.Get(), "NAME", "Get_Total"));
  EXPECT_EQ(notices->notices,
            (std::vector<std::string>{"ProcedureChanged " + std::to_string(procedure->GetIdentifier()) +
                                      " 101 Get_Total"}));
  EXPECT_EQ(All()->FindName("get_total"), record);
  tRef<tProceduresDescr> own(new tProceduresDescr(model.Get(), 101));
  tRef<tProceduresDescr> other(new tProceduresDescr(model.Get(), 102));
  EXPECT_EQ(own->FindName(" GET_TOTAL "), record);
  EXPECT_EQ(other->FindName("GET_TOTAL"), -1);
  EXPECT_EQ(std::string(procedure->GetTitle().Str()), "Get_Total");
  EXPECT_EQ(std::string(procedure->GetPhysicalName().Str()), "Get_Total");
}

TEST_F(ProceduresTest, KindActionAndCode) {
  tRef<tProcedureDescr> procedure = Procedure(All()->Append());
  struct tCase {
    const char* type;
    bool function;
  };
  for (const tCase& test : std::vector<tCase>{
           {" function ", true}, {"FUNCTION", true}, {"PROCEDURE", false}, {"FUNC", false}, {"", false}}) {
    ASSERT_TRUE(Put(procedure.Get(), "TYPE", test.type));
    EXPECT_EQ(procedure->IsFunction(), test.function) << test.type;
  }
  ASSERT_TRUE(Put(procedure.Get(), "ACTION", ""));
  EXPECT_EQ(procedure->GetAction(), ' ');
  // A template that no longer exists: the own code, blanks kept.
  ASSERT_TRUE(Put(procedure.Get(), "I_TEMPLATE", "4711"));
  ASSERT_TRUE(Put(procedure.Get(), "TEMPLATE", "  begin null; end;  "));
  EXPECT_EQ(std::string(procedure->GetTemplateText().Str()), "  begin null; end;  ");
}

TEST_F(ProceduresTest, NewProceduresGetNumbersAfterTheHighest) {
  AddRow(kDdPrc, {{"IDENTIFIER", "1701"}, {"NAME", "A"}, {"NUMBER", "0"}});
  AddRow(kDdPrc, {{"IDENTIFIER", "1702"}, {"NAME", "B"}, {"NUMBER", "0"}});
  AddRow(kDdPrc, {{"IDENTIFIER", "1703"}, {"NAME", "C"}, {"NUMBER", "4"}});
  tRef<tProceduresDescr> limited(new tProceduresDescr(model.Get(), 101));
  limited->NumberNewProcedures();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"A:0", "B:0", "C:4"}));
  const std::string tag = All()->TagName().Str();
  All()->NumberNewProcedures();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"A:5", "B:6", "C:4"}));
  EXPECT_EQ(std::string(All()->TagName().Str()), tag);
}

TEST_F(ProceduresTest, TemplatesGiveTheCodeAndCarryOverTheirIdentifiers) {
  CloseNoticeModel();
  tDataDict::ReleaseSharedTables();
  model_test::append_row(
      dataFolder + "/ddprtmpl",
      {{"IDENTIFIER", "90"}, {"DBMS", "ORACLE"}, {"NAME", "Audit"}, {"CODE", " -- audit "}, {"USER", "12"}});
  CreateNoticeModel("ORACLE");
  const int32_t carried = All()->Append();
  const int32_t other = All()->Append();
  PutRow(kDdPrc, carried, "I_TEMPLATE", "12");
  PutRow(kDdPrc, other, "I_TEMPLATE", "13");
  All()->RemapTemplateIds();
  EXPECT_EQ(Procedure(carried)->GetTemplateId(), 90);
  EXPECT_EQ(Procedure(other)->GetTemplateId(), 13);
  EXPECT_EQ(std::string(Procedure(carried)->GetTemplateText().Str()), " -- audit ");
}

}  // namespace
}  // namespace procedure_test
}  // namespace object_table_test
