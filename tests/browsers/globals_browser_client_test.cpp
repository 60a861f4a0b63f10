// The globals client over the settings of a MYSQL 5 model: the question before a change of
// database system (asked only while the model has entities, answered through the recording
// main view), the physical location carried into the entities that used the old one, the
// primary-index choice a system requires, the Jet file filter of the database file, the list
// of systems, and the grid as a user sees it.

#include "browsers/globals_browser_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "gui/text/res_str.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"
#include "tests/browsers/tab_browser_fixture.h"

namespace browsers_test {
namespace globals_browser_client_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;

class GlobalsClientTest : public tBrowserClientTest {
 protected:
  // The client as the shell's factory makes it for the settings: over the one-row table of the
  // model's settings record.
  tRef<tGlobalsBrowserClient> MakeGlobalsClient() {
    return Load(new tGlobalsBrowserClient(new tGlobalsTableDescr(model.Get()), agent.Get()));
  }
  int32_t Row(tGlobalsBrowserClient* client) { return client->GetFirstRecord(); }
  std::string Setting(const char* name) { return tString(model->GetSetting(name).Trim()).Str(); }
  std::string EntityText(int32_t id, const char* name) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    return entity ? tString(entity->FieldText(name).Trim()).Str() : "?";
  }
  // The entity's own physical location, written as its sheet writes it.
  void SetEntityLocation(int32_t id, const std::string& location) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    ASSERT_TRUE(entity) << id;
    ASSERT_TRUE(entity->PutField(location.c_str(), entity->FindText("PHLOCATION")));
    entity->Flush();
  }
};

TEST_F(GlobalsClientTest, TheOneRowIsTheModelsSettingsRecord) {
  tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
  EXPECT_EQ(Records(client.Get()).size(), 1u);
  const int32_t row = Row(client.Get());
  EXPECT_EQ(Cell(client.Get(), row, "DBMS"), "MYSQL 5");
  // No row is added or deleted through the grid of the settings.
  EXPECT_LE(client->GetDescriptor()->Append(), 0);
  EXPECT_FALSE(client->GetDescriptor()->DeleteAt(row));
  // The systems offered are the supported ones of the definitions, each name as value and text.
  const int32_t field = client->FindField("DBMS");
  ASSERT_GT(field, 0);
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);
  EXPECT_EQ(std::string(client->GetFieldDescription(field)->values.Str()),
            std::string(dbmses->GetDbmsCombo().Str()));
  EXPECT_NE(std::string(dbmses->GetDbmsCombo().Str()).find("ORACLE\tORACLE\t"), std::string::npos);
}

// The change of system is asked for only while the model has entities; Cancel keeps the
// settings as they were.
TEST_F(GlobalsClientTest, AChangeOfDatabaseSystemIsConfirmedWhileTheModelHasEntities) {
  struct tCase {
    const char* name;
    bool entities;
    int32_t answer;  // 0: no question expected
    bool stored;
  };
  const tCase cases[] = {
      {"no entities, nothing asked", false, 0, true},
      {"entities, OK", true, kOk, true},
      {"entities, Cancel", true, kCancel, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    model->PutSetting("DBMS", "MYSQL 5");
    if (c.entities && EntityText(kCustomer, "NAME") == "?") AddEntity(kCustomer, "CUSTOMER");
    tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
    tTableBrowser* grid = Attach(client.Get());
    view->boxes.clear();
    if (c.answer != 0) view->answers.push_back(c.answer);
    const bool stored = EditCell(grid, Row(client.Get()), "DBMS", "ORACLE");
    EXPECT_EQ(stored, c.stored);
    if (!stored) {
      EXPECT_TRUE(client->EndCellEdit(true, false));
    }
    if (c.answer == 0) {
      EXPECT_TRUE(Asked().empty());
    } else {
      EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(32404)});
    }
    EXPECT_EQ(Setting("DBMS"), c.stored ? "ORACLE" : "MYSQL 5");
    EXPECT_TRUE(view->answers.empty());
  }
}

// Locations compare trimmed, in upper case and ended by "\"; the entities that matched get the
// new location exactly as typed, the others keep theirs.
TEST_F(GlobalsClientTest, ANewPhysicalLocationIsCarriedIntoTheEntitiesThatUsedTheOldOne) {
  struct tCase {
    const char* name;
    const char* oldModel;
    const char* entity;
    bool follows;
  };
  const tCase cases[] = {
      {"same text", "C:\\Data\\", "C:\\Data\\", true},
      {"case, blanks and backslash", "C:\\Data\\", "  c:\\DATA ", true},
      {"model without backslash", "C:\\Data", "c:\\data\\", true},
      {"another location", "C:\\Data\\", "D:\\Other\\", false},
      {"empty entity, model set", "C:\\Data\\", "", false},
      {"empty model, empty entity", "", "", true},
      {"empty model, backslash entity", "", "\\", true},
      {"empty model, entity set", "", "C:\\Data\\", false},
  };
  AddEntity(kCustomer, "CUSTOMER");
  AddEntity(kOrders, "ORDERS");
  const std::string typed = "E:\\New Place\\";
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    model->PutSetting("LOCATIONPH", c.oldModel);
    SetEntityLocation(kCustomer, c.entity);
    SetEntityLocation(kOrders, "Z:\\Elsewhere\\");
    tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
    tTableBrowser* grid = Attach(client.Get());
    ASSERT_TRUE(EditCell(grid, Row(client.Get()), "LOCATIONPH", typed));
    EXPECT_EQ(Setting("LOCATIONPH"), typed);
    EXPECT_EQ(EntityText(kCustomer, "PHLOCATION"),
              c.follows ? typed : std::string(tString(tString(c.entity).Trim()).Str()));
    EXPECT_EQ(EntityText(kOrders, "PHLOCATION"), "Z:\\Elsewhere\\");
  }
  EXPECT_TRUE(Asked().empty());
  // A location the settings refuse (longer than the column) moves no entity.
  model->PutSetting("LOCATIONPH", "C:\\Data\\");
  SetEntityLocation(kCustomer, "C:\\Data\\");
  tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
  tTableBrowser* grid = Attach(client.Get());
  EXPECT_FALSE(EditCell(grid, Row(client.Get()), "LOCATIONPH", "E:\\" + std::string(200, 'x')));
  EXPECT_TRUE(client->EndCellEdit(true, false));
  EXPECT_EQ(Asked().size(), 1u) << "the refusal is said";
  EXPECT_EQ(Setting("LOCATIONPH"), "C:\\Data\\");
  EXPECT_EQ(EntityText(kCustomer, "PHLOCATION"), "C:\\Data\\");
}

// A system that requires primary indexes keeps the model's "yes"; any other choice, or a
// system without that rule, leaves the cell editable.
TEST_F(GlobalsClientTest, ThePrimaryIndexChoiceASystemRequiresCannotBeSwitchedOff) {
  struct tCase {
    const char* dbms;
    const char* primIndex;
    bool editable;
  };
  const tCase cases[] = {
      {"MYSQL 5", "T", false},
      {"MYSQL 5", "F", true},
      {"MYSQL 5", "D", true},
      {"DBASE", "T", true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + " / " + c.primIndex);
    model->PutSetting("DBMS", c.dbms);
    model->PutSetting("PRIM_INDEX", c.primIndex);
    tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
    const int32_t field = client->FindField("PRIM_INDEX");
    ASSERT_GT(field, 0);
    EXPECT_EQ(client->CanEditCell(Row(client.Get()), field), c.editable);
    // The rule is about that one column: the next one stays editable.
    const int32_t other = client->FindField("FRGN_INDEX");
    if (other > 0) {
      EXPECT_TRUE(client->CanEditCell(Row(client.Get()), other));
    }
  }
}

// The database file of a Jet model is picked among .mdb files (then all files); other file
// columns, and other systems, keep the picker's default. Only a Jet model has the column.
TEST_F(GlobalsClientTest, TheDatabaseFileOfAJetModelIsPickedAmongMdbFiles) {
  struct tCase {
    const char* dbms;
    const char* column;
    std::string filter;
  };
  const tCase cases[] = {
      {"JET", "DB_FILE", catalog_text(IDS_MDB_FILTER) + catalog_text(IDS_FILTER_ALL_FILES)},
      {"JET", "SQL_S_FILE", ""},
      {"MYSQL 5", "SQL_S_FILE", ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + " / " + c.column);
    model->PutSetting("DBMS", c.dbms);
    tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
    tTableBrowser* grid = Attach(client.Get());
    const int32_t field = client->FindField(c.column);
    ASSERT_GT(field, 0);
    ASSERT_TRUE(OpenEditor(grid, Row(client.Get()), field));
    EXPECT_TRUE(client->IsPickingFile());
    EXPECT_NE(client->GetPickButton(), nullptr);
    EXPECT_EQ(std::string(client->GetFileFilter().Str()), c.filter);
    EXPECT_TRUE(client->EndCellEdit(true, false));
    EXPECT_EQ(std::string(client->GetFileFilter().Str()), "");
    if (std::string(c.dbms) != "JET") {
      EXPECT_EQ(client->FindField("DB_FILE"), 0);
    }
  }
}

// The grid of the settings as a user sees it, grabbed for a person to look at.
TEST_F(GlobalsClientTest, TheGridOfTheSettingsIsDrawnWithItsValues) {
  model->PutSetting("LOCATIONPH", "C:\\Shop\\Data\\");
  tRef<tGlobalsBrowserClient> client = MakeGlobalsClient();
  tTableBrowser* grid = Attach(client.Get());
  ASSERT_NE(grid, nullptr);
  const QImage picture = grab(grids.back()->view->GetHandle(), "globals_client_grid");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(count_dark(picture, picture.rect()), 200) << "the settings' texts are drawn";
  grid->GoToField(client->FindField("LOCATIONPH"));
  const QImage location = grab(grids.back()->view->GetHandle(), "globals_client_grid_location");
  ASSERT_FALSE(location.isNull());
  EXPECT_GT(count_dark(location, location.rect()), 200) << "the location's texts are drawn";
}

}  // namespace
}  // namespace globals_browser_client_test
}  // namespace browsers_test
