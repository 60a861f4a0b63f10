// The key migration's questions through their seams, with the dialogs the start-up installs:
// a relationship made between entities whose keys differ opens the field matching dialog, and
// the child holds what was chosen there; the migration question before it and the settings it
// keeps; the choice among several foreign indexes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/import_field_dialog.h"
#include "dialogs/migration_questions.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "tests/dialogs/key_dialogs_fixture.h"

namespace key_migration_dialogs_test {

namespace {

using namespace dialog_test;
using namespace key_dialogs_test;

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;
constexpr int32_t kCustId = 401;
constexpr int32_t kOrderNo = 402;
constexpr int32_t kCustomerRef = 403;
constexpr int32_t kNote = 404;

class KeyMigrationDialogsTest : public tKeyDialogsTest {
 protected:
  void SetUp() override {
    tKeyDialogsTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddEntity(kOrders, "ORDERS");
    AddField(kCustomer, 1, {kCustId, "CUST_ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 1, {kOrderNo, "ORDER_NO", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {kCustomerRef, "CUSTOMER_REF", "INT", 11, 0, false, true, false, "", kInt});
    AddField(kOrders, 3, {kNote, "NOTE", "CHAR(*)", 10, 0, false, true, false, "", kChar});
    model->askForeignIndex = false;
  }
  void Settings(const char* migration, const char* ask) {
    model->PutSetting("MIGRATION", tStr(migration));
    model->PutSetting("RELATION_Q", tStr(ask));
  }
  std::string Setting(const char* name) { return model->GetSetting(name).Str(); }
  // Each case starts from the entities alone: the relationship (0: none) and a foreign-key field
  // made for it go.
  void Undo(int32_t relation) {
    if (relation != 0) {
      tRef<tRelationDescr> made(new_relation_by_id(model.Get(), relation));
      ASSERT_TRUE(made && made->Delete());
    }
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(kOrders));
    const int32_t created = fields->FindName(tStr("CUST_ID"));
    if (created > 0) fields->DeleteAt(created);
  }
};

// The matching dialog as the relationship tool opens it, its lists filled from the entities,
// and what the child holds after each way of leaving it.
TEST_F(KeyMigrationDialogsTest, ARelationshipBetweenDifferentlyNamedKeysOpensTheMatchingDialog) {
  struct tCase {
    const char* name;
    std::function<void(tImportFieldDialog&)> act;
    bool made;
    std::vector<std::string> links;
    std::vector<std::string> childFields;
  };
  const tCase cases[] = {
      {"the suggested field matched, OK",
       [](tImportFieldDialog& shown) {
         select_item(&shown, shown.GetParentList(), 1);
         EXPECT_EQ(selected_text(shown.GetChildList()), "CUSTOMER_REF:INT")
             << "the first child field of the type";
         click(shown.GetMatchButton());
         click_default(shown);
       },
       true,
       {"CUSTOMER_REF<-CUST_ID"},
       {"ORDER_NO", "CUSTOMER_REF", "NOTE"}},
      {"Auto-Create FK",
       [](tImportFieldDialog& shown) { click(shown.GetAutoCreateButton()); },
       true,
       {"CUST_ID<-CUST_ID"},
       {"ORDER_NO", "CUSTOMER_REF", "NOTE", "CUST_ID"}},
      {"Cancel",
       [](tImportFieldDialog& shown) { shown.SendClose(); },
       false,
       {},
       {"ORDER_NO", "CUSTOMER_REF", "NOTE"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Settings("A", "T");
    const int32_t relationsBefore = RowCount(model_rows::kRel);
    tModalScripts scripts({[&](tDialog& shown) {
      auto& matching = static_cast<tImportFieldDialog&>(shown);
      EXPECT_EQ(items(matching.GetParentList()), (std::vector<std::string>{"CUST_ID:INT"}));
      EXPECT_EQ(items(matching.GetChildList()),
                (std::vector<std::string>{"CUSTOMER_REF:INT", "NOTE:CHAR(10)", "ORDER_NO:INT"}));
      EXPECT_FALSE(enabled(matching.GetOkButton()));
      test.act(matching);
    }});
    const int32_t relation = Relate(kCustomer, kOrders, '1');
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Non-identifying relation: CUSTOMER->ORDERS");
    EXPECT_EQ(relation != 0, test.made);
    EXPECT_EQ(RowCount(model_rows::kRel), relationsBefore + (test.made ? 1 : 0));
    if (relation != 0) {
      EXPECT_EQ(Links(relation), test.links);
    }
    EXPECT_EQ(FieldNames(kOrders), test.childFields);
    Undo(relation);
  }
}

// Keys the child already holds through the relationship come paired: a new key of the parent
// opens the dialog with the old pair shown, and only the new key left to match.
TEST_F(KeyMigrationDialogsTest, ANewParentKeyOpensTheDialogWithTheExistingPairMade) {
  Settings("A", "T");
  int32_t relation = 0;
  {
    tModalScripts scripts({[](tDialog& shown) {
      auto& matching = static_cast<tImportFieldDialog&>(shown);
      select_item(&shown, matching.GetParentList(), 1);
      click(matching.GetMatchButton());
      click_default(shown);
    }});
    relation = Relate(kCustomer, kOrders, '1');
  }
  ASSERT_NE(relation, 0);
  tModalScripts scripts({[](tDialog& shown) {
    auto& matching = static_cast<tImportFieldDialog&>(shown);
    EXPECT_EQ(items(matching.GetParentList()), (std::vector<std::string>{"BRANCH:CHAR(4)"}));
    EXPECT_EQ(items(matching.GetChildList()),
              (std::vector<std::string>{"CUSTOMER_REF:INT [CUST_ID:INT]", "NOTE:CHAR(10)", "ORDER_NO:INT"}));
    click(matching.GetAutoCreateButton());
  }});
  AddField(kCustomer, 2, {405, "BRANCH", "CHAR(*)", 4, 0, true, false, false, "", kChar});
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(Links(relation), (std::vector<std::string>{"CUSTOMER_REF<-CUST_ID", "BRANCH<-BRANCH"}));
}

// With every key paired already the matcher asks nothing and keeps the pairs.
TEST_F(KeyMigrationDialogsTest, TheMatcherShowsNothingWhenEveryKeyIsPairedAlready) {
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), kCustomer, kOrders, '1'));
  std::vector<tFieldMatch> rows{{kCustId, tString(), kCustomerRef}};
  tModalScripts scripts;
  EXPECT_TRUE(run_field_matching(*relation, rows));
  EXPECT_TRUE(scripts.Runs().empty());
  EXPECT_EQ(rows[0].childFieldId, kCustomerRef);
}

// The migration question: when it is asked, what OK and Cancel keep in the settings, and what
// the key migration does with the answer.
TEST_F(KeyMigrationDialogsTest, TheMigrationQuestionDecidesBetweenMatchingAndCreating) {
  struct tCase {
    const char* name;
    const char* migration;
    bool matchRadio;  // the radio button the user leaves checked
    bool doNotAsk;
    bool ok;
    const char* migrationAfter;
    const char* askAfter;
    bool matchingShown;
  };
  const tCase cases[] = {
      {"match chosen", "M", true, false, true, "A", "T", true},
      {"auto-create kept", "M", false, false, true, "M", "T", false},
      {"auto-create chosen, do not ask again", "", false, true, true, "M", "F", false},
      {"cancelled", "M", true, true, false, "M", "T", false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    Settings(test.migration, "T");
    tModalScripts scripts(
        {[&](tDialog& shown) {
           auto& question = static_cast<tMigrateDialog&>(shown);
           EXPECT_EQ(question.GetMatchRadio()->GetCheck(), std::string(test.migration) != "M");
           click(test.matchRadio ? question.GetMatchRadio() : question.GetAutoCreateRadio());
           if (test.doNotAsk) click(question.GetDoNotAskBox());
           if (test.ok)
             click_default(shown);
           else
             shown.SendClose();
         },
         [](tDialog& shown) { click(static_cast<tImportFieldDialog&>(shown).GetAutoCreateButton()); }});
    const int32_t relation = Relate(kCustomer, kOrders, '1');
    ASSERT_EQ(scripts.Runs().size(), test.matchingShown ? 2u : 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Match or Auto-Create Foreign Keys?");
    if (test.matchingShown) {
      EXPECT_EQ(scripts.Runs()[1].caption, "Non-identifying relation: CUSTOMER->ORDERS");
    }
    EXPECT_EQ(relation != 0, test.ok);
    EXPECT_EQ(Setting("MIGRATION"), test.migrationAfter);
    EXPECT_EQ(Setting("RELATION_Q"), test.askAfter);
    if (relation != 0) {
      EXPECT_EQ(Links(relation), (std::vector<std::string>{"CUST_ID<-CUST_ID"}));
    }
    Undo(relation);
  }
}

TEST_F(KeyMigrationDialogsTest, DoNotAskAgainMakesTheNextRelationshipWithoutTheQuestion) {
  Settings("M", "T");
  {
    tModalScripts scripts({[](tDialog& shown) {
      click(static_cast<tMigrateDialog&>(shown).GetDoNotAskBox());
      click_default(shown);
    }});
    ASSERT_NE(Relate(kCustomer, kOrders, '1'), 0);
    EXPECT_EQ(scripts.Runs().size(), 1u);
  }
  AddEntity(103, "INVOICE");
  AddField(103, 1, {410, "INVOICE_NO", "INT", 11, 0, true, false, false, "", kInt});
  tModalScripts none;
  const int32_t second = Relate(kCustomer, 103, '1');
  ASSERT_NE(second, 0);
  EXPECT_TRUE(none.Runs().empty());
  EXPECT_EQ(Links(second), (std::vector<std::string>{"CUST_ID<-CUST_ID"})) << "created, as chosen";
}

// Without a parent key or without child fields there is nothing to match: no question.
TEST_F(KeyMigrationDialogsTest, NoQuestionWithoutParentKeysOrChildFields) {
  Settings("M", "T");
  AddEntity(103, "EMPTY");
  AddEntity(104, "KEYLESS");
  AddField(104, 1, {420, "TEXT", "CHAR(*)", 10, 0, false, true, false, "", kChar});
  tModalScripts none;
  EXPECT_NE(Relate(kCustomer, 103, '1'), 0) << "a child without fields";
  EXPECT_NE(Relate(104, kOrders, '1'), 0) << "a parent without keys";
  EXPECT_TRUE(none.Runs().empty());
}

TEST_F(KeyMigrationDialogsTest, TheMigrationQuestionShowsTheTitlesAndItsSettings) {
  struct tCase {
    const char* migration;
    bool autoCreateChecked;
  };
  for (const tCase& test : {tCase{"M", true}, tCase{"A", false}, tCase{"", false}, tCase{"X", false}}) {
    model->PutSetting("MIGRATION", tStr(test.migration));
    tRef<tMigrateDialog> dialog(
        new tMigrateDialog(nullptr, model.Get(), tStr("places"), tStr("Orders of a customer")));
    dialog->Show();
    pump();
    EXPECT_EQ(dialog->GetAutoCreateRadio()->GetCheck(), test.autoCreateChecked) << test.migration;
    EXPECT_NE(dialog->GetMatchRadio()->GetCheck(), test.autoCreateChecked) << test.migration;
    EXPECT_FALSE(dialog->GetDoNotAskBox()->GetCheck());
    if (std::string(test.migration) == "M") {
      const std::vector<std::string> texts = check_dialog_window(*dialog, 273, 124, "&OK", "migrate_dialog");
      EXPECT_EQ(text_of(dialog->GetHandle()), "Match or Auto-Create Foreign Keys?");
      for (const char* text :
           {"Child Entity Title", "Relationship Title", "Orders of a customer", "places",
            "A Relationship is defined by a link between the Primary Key and a Foreign Key.",
            "If the FK already exists, Match it to the PK. Otherwise Auto-Create the FK.",
            "Match Existing FK to PK", "Auto-Create FK", "Do not ask again", "Cancel", "&Help"})
        EXPECT_TRUE(has_text(texts, text)) << text;
      EXPECT_EQ(dialog->GetHelpContext(), tMigrateDialog::kHelpTopic);
      EXPECT_TRUE(dialog->GetChildTitleLine()->IsReadOnly());
    }
    dialog->Kill();
  }
}

// Three indexes of the child begin with the foreign key: the question lists them, the one chosen
// serves, a ticked box stops the question; Cancel chooses none of them.
TEST_F(KeyMigrationDialogsTest, TheForeignIndexIsChosenAmongThreeCandidates) {
  struct tCase {
    const char* name;
    bool offerAutoFlag;
    int32_t pick;  // 0: Cancel
    bool tick;
    int32_t taken;  // the candidate taken (1-based), 0 for a new index
    bool askAfter;
  };
  const tCase cases[] = {
      {"the third", false, 3, false, 3, true},
      {"the second, flagging from now on", true, 2, true, 2, false},
      {"the first, box offered but left", true, 1, false, 1, true},
      {"cancelled", false, 0, false, 0, true},
  };
  int32_t nextIndex = 601;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<int32_t> candidates;
    for (const char* name : {"BY_REF", "BY_REF_NOTE", "BY_REF_NO"}) {
      std::vector<std::pair<int32_t, bool>> members{{kCustomerRef, false}};
      if (std::string(name) == "BY_REF_NOTE") members.push_back({kNote, false});
      if (std::string(name) == "BY_REF_NO") members.push_back({kOrderNo, false});
      candidates.push_back(AddIndex(kOrders, nextIndex++, 0, name, "", false, members));
    }
    Settings("A", "T");
    model->PutSetting("FRGN_INDEX", tStr("T"));
    model->askForeignIndex = true;
    model->offerForeignIndex = test.offerAutoFlag;
    tModalScripts scripts({[](tDialog& shown) {
                             auto& matching = static_cast<tImportFieldDialog&>(shown);
                             select_item(&shown, matching.GetParentList(), 1);
                             click(matching.GetMatchButton());
                             click_default(shown);
                           },
                           [&](tDialog& shown) {
                             auto& choice = static_cast<tForeignIndexDialog&>(shown);
                             EXPECT_EQ(choice.GetList()->GetCount(), 3);
                             EXPECT_EQ(choice.GetList()->GetSelection(), 1);
                             EXPECT_EQ(choice.GetAutoFlagBox() != nullptr, test.offerAutoFlag);
                             if (test.pick == 0) {
                               shown.SendClose();
                               return;
                             }
                             select_item(&shown, choice.GetList(), test.pick);
                             if (test.tick) click(choice.GetAutoFlagBox());
                             click_default(shown);
                           }});
    const int32_t relation = Relate(kCustomer, kOrders, '1');
    ASSERT_NE(relation, 0);
    ASSERT_EQ(scripts.Runs().size(), 2u);
    tRef<tRelationDescr> made(new_relation_by_id(model.Get(), relation));
    EXPECT_EQ(scripts.Runs()[1].caption,
              "Select Foreign Index for Relationship " + std::string(made->GetTitle().Str()));
    const int32_t foreign = made->GetForeignIndexId();
    if (test.taken > 0) {
      EXPECT_EQ(foreign, candidates[static_cast<size_t>(test.taken - 1)]);
    } else {
      for (int32_t candidate : candidates) EXPECT_NE(foreign, candidate);
    }
    EXPECT_EQ(model->askForeignIndex, test.askAfter);
    ASSERT_TRUE(made->Delete());
    made.Reset(nullptr);
    for (int32_t candidate : candidates) {
      tRef<tIndexDescr> index(new_index_by_id(model.Get(), candidate));
      if (!index) continue;
      const int32_t record = index->GetRecNo();
      index.Reset(nullptr);
      model->GetIndexesDescr()->DeleteAt(record);
    }
  }
}

}  // namespace

namespace {

using namespace dialog_test;
using namespace key_dialogs_test;

// An object-typed key offers one entry per key attribute: its name with the attribute's path and
// the attribute type's display; an attribute whose type is unknown is left out.
TEST_F(KeyMigrationDialogsTest, AnObjectTypedKeyOffersAnEntryPerKnownKeyAttribute) {
  const int32_t type = AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "ADDRESS"}});
  ASSERT_GT(type, 0);
  tRef<tDataObjectsTypeElDescr> elements(new tDataObjectsTypeElDescr(model.Get(), type));
  const int32_t zip = AddObject(elements.Get(), {{"NAME", "ZIP"}, {"I_TYPE", "92202"}, {"LEN", "5"}});
  const int32_t lost = AddObject(elements.Get(), {{"NAME", "LOST"}, {"I_TYPE", "4711"}});
  ASSERT_GT(zip, 0);
  ASSERT_GT(lost, 0);
  const std::string zipPath = std::to_string(zip) + "|";
  const std::string lostPath = std::to_string(lost) + "|";
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), kCustomer, kOrders, '2'));
  std::vector<tFieldMatch> rows{{kCustId, tString(), 0},
                                {kCustId, tString(zipPath.c_str()), 0},
                                {kCustId, tString(lostPath.c_str()), 0}};
  // The key field becomes object-typed after its plain row was made, so that both kinds show.
  {
    tRef<tFieldDescr> field(new_field_by_id(model.Get(), kCustId));
    ASSERT_TRUE(field->PutField("T", field->Column("IS_OBJECT")));
    ASSERT_TRUE(field->PutFieldLong(type, field->Column("I_DOMAIN")));
    field->Flush();
  }
  tModalScripts scripts({[](tDialog& shown) {
    auto& matching = static_cast<tImportFieldDialog&>(shown);
    ASSERT_EQ(matching.GetMasters().size(), 2u);
    EXPECT_EQ(items(matching.GetParentList()),
              (std::vector<std::string>{"CUST_ID.ZIP:CHAR(5)", "CUST_ID:INT"}));
    EXPECT_EQ(text_of(shown.GetHandle()), "Identifying relation: CUSTOMER->ORDERS");
    select_item(&shown, matching.GetChildList(), 2);  // NOTE:CHAR(10), of the attribute's global type
    select_item(&shown, matching.GetParentList(), 1);
    tScriptedMessageBoxes none;
    click(matching.GetMatchButton());
    EXPECT_TRUE(none.Shown().empty());
    click(matching.GetAutoCreateButton());
  }});
  EXPECT_TRUE(run_field_matching(*relation, rows));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(rows[0].childFieldId, 0);
  EXPECT_EQ(rows[1].childFieldId, kNote);
  EXPECT_EQ(rows[2].childFieldId, 0) << "not offered, left to the creation";
}

}  // namespace

}  // namespace key_migration_dialogs_test
