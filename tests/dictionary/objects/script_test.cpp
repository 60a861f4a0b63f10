// Scripts, object lists and archives: appends, look-ups by title and name, value codes and kind
// labels, and the objects an object list points at.

#include "dictionary/objects/archive_descr.h"
#include "dictionary/objects/object_type_descr.h"
#include "dictionary/objects/script_descr.h"
#include "tests/dictionary/objects/object_table_fixture.h"

namespace object_table_test {
namespace script_test {
namespace {

constexpr int32_t kChecks = 15;

class ScriptsTest : public tObjectTableTest {
 protected:
  tScriptsDescr* Scripts() { return static_cast<tScriptsDescr*>(model->GetScriptsDescr()); }
};

TEST_F(ScriptsTest, AppendFillsDefaultsAndTitlesAreFound) {
  const int32_t first = model->PeekId(ID_COD);
  const int32_t record = Scripts()->Append();
  ASSERT_GT(record, 0);
  tRef<tScriptDescr> script(static_cast<tScriptDescr*>(Scripts()->GetItem(record)));
  EXPECT_EQ(script->GetIdentifier(), first);
  EXPECT_EQ(script->GetMode(), 'O');  // the meta dictionary's default
  ASSERT_TRUE(Put(script.Get(), "TITLE", "Create Tables "));
  EXPECT_EQ(Scripts()->FindByTitle(" create tables "), record);
  EXPECT_EQ(Scripts()->FindByTitle("CREATE"), -1);
  EXPECT_EQ(Scripts()->GetSiblings(record), Scripts());
  ASSERT_TRUE(Put(script.Get(), "MODE", ""));
  EXPECT_EQ(script->GetMode(), ' ');
}

TEST_F(ScriptsTest, ValueCodesComeFromTheMetaDictionary) {
  tRef<tScriptDescr> script(static_cast<tScriptDescr*>(Scripts()->GetItem(Scripts()->Append())));
  struct tCase {
    const char* field;
    const char* label;
    const char* code;
  };
  for (const tCase& test : std::vector<tCase>{{"MODE", "APPEND", "A"},
                                              {"MODE", "OVERWRITE", "O"},
                                              {"MODE", "R", ""},  // a code is no label
                                              {"MODE", "Append", ""},
                                              {"TITLE", "APPEND", ""},  // no list of values
                                              {"NO_FIELD", "APPEND", ""}}) {
    EXPECT_EQ(std::string(script->GetValueCode(test.field, test.label).Str()), test.code)
        << test.field << " " << test.label;
  }
}

TEST_F(ScriptsTest, ObjectListsAreFoundWithinTheirKind) {
  tRef<tObjectsTypeDescr> all(new tObjectsTypeDescr(model.Get(), 0));
  const int32_t view = all->Append();
  const int32_t entity = all->Append();
  PutRow(kDdObj, view, "NAME", "Mine");
  PutRow(kDdObj, view, "TYPE", "5");
  PutRow(kDdObj, entity, "NAME", "Mine");
  PutRow(kDdObj, entity, "TYPE", "1");

  tRef<tObjectsTypeDescr> views(new tObjectsTypeDescr(model.Get(), 5));
  EXPECT_EQ(views->FindName(" mine "), view);
  EXPECT_EQ(all->FindName("MINE"), -1);  // the name alone matches no key
  EXPECT_EQ(Names(views.Get()), (std::vector<std::string>{"Mine"}));
  views->SelectTag("DDOBJID");
  EXPECT_EQ(views->FindName("MINE"), -1);

  // The kind's key is not written by Append.
  const int32_t fresh = views->Append();
  EXPECT_EQ(RowText(kDdObj, fresh, "TYPE"), "");
  EXPECT_EQ(std::string(views->GetTypeLabel(5).Str()), "Views");
  EXPECT_EQ(std::string(views->GetTypeLabel(15).Str()), "Table Spaces");
  EXPECT_EQ(std::string(views->GetTypeLabel(99).Str()), "");
}

TEST_F(ScriptsTest, FindObjectSearchesTheTableOfTheKind) {
  AddRow(kDdEnt, {{"IDENTIFIER", "101"}, {"NAME", "ORDERS"}});
  AddRow(kChecks, {{"IDENTIFIER", "1401"}, {"TYPE", "C"}, {"NAME", "POSITIVE"}});
  AddRow(kChecks, {{"IDENTIFIER", "1402"}, {"TYPE", "D"}, {"NAME", "ZERO"}});
  AddRow(kDdTsp, {{"IDENTIFIER", "1801"}, {"TYPE", "G"}, {"NAME", "SMALL"}});
  tRef<tObjectsTypeDescr> lists(new tObjectsTypeDescr(model.Get(), 0));
  tRef<tObjectTypeDescr> list(static_cast<tObjectTypeDescr*>(lists->GetItem(lists->Append())));
  EXPECT_GT(list->FindObject(kObjKindEntities, 101), 0);
  EXPECT_EQ(list->FindObject(kObjKindEntities, 102), -1);
  EXPECT_GT(list->FindObject(kObjKindRules, 1402), 0);  // rules and defaults together
  EXPECT_GT(list->FindObject(kObjKindRules, 1401), 0);
  EXPECT_GT(list->FindObject(kObjKindTableSpaces, 1801), 0);
  EXPECT_EQ(list->FindObject(0, 101), 0);
  EXPECT_EQ(list->FindObject(16, 101), 0);
  EXPECT_EQ(list->GetKindTable(kObjKindRules), model->GetRulesDescr());
  EXPECT_EQ(list->GetKindTable(kObjKindStorages), model->GetStoragesDescr());
  EXPECT_EQ(list->GetKindTable(16), nullptr);
}

TEST_F(ScriptsTest, ArchivesAreKeptInNameOrder) {
  tRef<tArchivesDescr> archives(new tArchivesDescr(model.Get()));
  for (const char* file : {"orders_2.zip", "Orders_1.zip"}) {
    const int32_t record = archives->Append();
    ASSERT_GT(record, 0);
    PutRow(kDdArc, record, "FILE", file);
  }
  EXPECT_EQ(Names(archives.Get(), "FILE"), (std::vector<std::string>{"Orders_1.zip", "orders_2.zip"}));
  EXPECT_GT(archives->FindName("ORDERS_2.ZIP"), 0);
  EXPECT_EQ(archives->FindName("orders"), -1);
}

}  // namespace
}  // namespace script_test
}  // namespace object_table_test
