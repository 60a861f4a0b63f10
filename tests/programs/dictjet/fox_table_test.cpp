// The export's xBase cursors: shared tables, field reads by type, seeks, tags and their errors.
#include "programs/dictjet/fox_table.h"

#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace fox_table_test {

namespace {

class tFoxTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tXbContext context;
    tXbTable* table =
        context.CreateTable(folder_ / "PEOPLE", {{"NAME", 'C', 12, 0}, {"AGE", 'N', 6, 1}, {"OK", 'L', 1, 0}},
                            {{"NAME", "UPPER(NAME)", "", 0, 0}});
    ASSERT_NE(table, nullptr);
    struct tPerson {
      const char* name;
      const char* age;
      const char* ok;
      bool deleted;
    };
    for (const tPerson& person : {tPerson{"Ann", "12.5", "T", false}, tPerson{"Bob", "13.5", "t", false},
                                  tPerson{"Gone", "1", "T", true}, tPerson{"Cy", "", "F", false}}) {
      ASSERT_EQ(table->StartAppend(), 0);
      table->FieldByName("NAME")->AssignText(person.name);
      if (*person.age) table->FieldByName("AGE")->AssignText(person.age);
      table->FieldByName("OK")->AssignText(person.ok);
      ASSERT_EQ(table->Append(), 0);
      if (person.deleted) table->MarkDeleted();
    }
    ASSERT_EQ(context.CloseTable(table), 0);
    database_.SetPath(folder_.Path() + "  ");
  }

  std::vector<std::string> Names(tFoxTable& table) {
    std::vector<std::string> names;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext())
      names.push_back(fox_value_text(table.Field("NAME")));
    return names;
  }

  tTempFolder folder_;
  tFoxDatabase database_;
};

TEST_F(tFoxTableTest, CursorsOfOneFileShareItsTableAndKeepTheirOwnRecord) {
  EXPECT_EQ(database_.Path(), folder_.Path() + "\\");
  std::unique_ptr<tFoxTable> first = database_.OpenTable("people");
  std::unique_ptr<tFoxTable> second = database_.OpenTable("PEOPLE.dbf");
  EXPECT_EQ(first->FileName(), folder_.Path() + "\\people.DBF");
  EXPECT_EQ(second->FileName(), folder_.Path() + "\\PEOPLE.dbf");
  ASSERT_EQ(database_.Tables().size(), 1u);
  EXPECT_EQ(database_.Tables().begin()->second.refCount, 2);
  second->MoveNext();
  EXPECT_EQ(fox_value_text(first->Field("NAME")), "Ann");
  EXPECT_EQ(fox_value_text(second->Field("NAME")), "Bob");
  first->Close();
  EXPECT_EQ(database_.Tables().begin()->second.refCount, 1);
  second->MoveNext();  // the deleted record is passed over
  EXPECT_EQ(fox_value_text(second->Field("NAME")), "Cy");
  second->Close();
  EXPECT_TRUE(database_.Tables().empty());
  second->Close();  // closing a closed cursor does nothing
}

TEST_F(tFoxTableTest, FieldsReadByType) {
  std::unique_ptr<tFoxTable> table = database_.OpenTable("PEOPLE");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  struct tCase {
    const char* field;
    std::vector<std::string> values;
  };
  for (const tCase& c : {tCase{"AGE", {"12", "14", "0"}},          // halves to the even neighbour; empty is 0
                         tCase{"OK", {"True", "False", "False"}},  // only "T" is true
                         tCase{"MISSING", {"", "", ""}}}) {
    std::vector<std::string> seen;
    for (table->MoveFirst(); !table->Eof(); table->MoveNext())
      seen.push_back(fox_value_text(table->Field(c.field)));
    EXPECT_EQ(seen, c.values) << c.field;
  }
  EXPECT_EQ(table->RecordCount(), 4);
  table->MoveFirst();
  EXPECT_TRUE(std::get<bool>(table->Field("OK")));
  EXPECT_EQ(table->ParseExpression("UPPER(NAME)+'!'"), "ANN         !");
}

TEST_F(tFoxTableTest, SeeksTagsAndErrors) {
  std::unique_ptr<tFoxTable> table = database_.OpenTable("PEOPLE");
  table->SetIndex("name");
  EXPECT_EQ(table->Index(), "NAME");
  table->Seek("=", std::string("BOB"));
  EXPECT_FALSE(table->NoMatch());
  EXPECT_EQ(fox_value_text(table->Field("NAME")), "Bob");
  // The engine finds "B" at the start of BOB, but the key value is not "B".
  table->Seek("=", std::string("B"));
  EXPECT_TRUE(table->NoMatch());
  table->Seek(">=", std::string("B"));
  EXPECT_FALSE(table->NoMatch());
  table->Seek(">=", std::string("ZZ"));
  EXPECT_TRUE(table->NoMatch());
  table->SetIndex("");
  EXPECT_EQ(table->Index(), "");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"Ann", "Bob", "Cy"}));

  try {
    table->SetIndex("NOSUCH");
    FAIL() << "no error";
  } catch (const tFoxError& error) {
    EXPECT_EQ(error.number, 8002);
    EXPECT_STREQ(error.what(), "Tag NOSUCH does not exist");
  }
  try {
    database_.OpenTable("MISSING");
    FAIL() << "no error";
  } catch (const tFoxError& error) {
    EXPECT_EQ(error.number, 8001);
    EXPECT_EQ(std::string(error.what()), "Can't open dbf Table " + folder_.Path() + "\\MISSING.DBF");
    EXPECT_STREQ(error.source, "FoxDll");
  }
  table->Close();
  EXPECT_THROW(table->MoveFirst(), tFoxError);
}

TEST_F(tFoxTableTest, WritesByType) {
  std::unique_ptr<tFoxTable> table = database_.OpenTable("PEOPLE");
  table->AddNew();
  table->SetField("NAME", std::string("Dee"));
  table->SetField("AGE", int32_t{41});
  table->SetField("OK", true);
  table->SetField("NOWHERE", std::string("x"));
  EXPECT_EQ(fox_value_text(table->Field("AGE")), "41");
  EXPECT_EQ(fox_value_text(table->Field("OK")), "True");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee"}));
  table->MoveFirst();
  table->Delete();
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"Bob", "Cy", "Dee"}));
}

}  // namespace

}  // namespace fox_table_test
