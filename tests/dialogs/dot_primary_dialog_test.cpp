// The key attributes of an object-typed field offscreen: the candidates of a type with nested
// object types, moves across and back to their home places, the chosen order, and what OK and
// Cancel leave in PK_O_ATTR.

#include "dialogs/dot_primary_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/data_objects_types_dialog.h"
#include "dialogs/object_type_edit_dialogs.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "foundation/collect.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "tests/dialogs/object_types_support.h"

namespace object_types_test {
namespace dot_primary_dialog_test {
namespace {

enum { kAdd = 0, kRemove = 1, kAddAll = 2, kRemoveAll = 3 };

// PERSON (NAME VARCHAR2, HOME ADDRESS, NOTES CLOB, PRINT), ADDRESS (CITY, ZIP, GEO POINT),
// POINT (X, Y): the key candidates are NAME, HOME.CITY, HOME.ZIP, HOME.GEO.X and HOME.GEO.Y.
class KeyAttributesTest : public ObjectTypesTest {
 protected:
  void SetUp() override {
    ObjectTypesTest::SetUp();
    if (HasFatalFailure()) return;
    point = MakeType("POINT");
    x = MakeAttribute(point, "X", "NUMBER(,)", 9, 2);
    y = MakeAttribute(point, "Y", "NUMBER(,)", 9, 2);
    address = MakeType("ADDRESS");
    city = MakeAttribute(address, "CITY", "VARCHAR2(*)", 30);
    zip = MakeAttribute(address, "ZIP", "CHAR(*)", 5);
    geo = MakeObjectAttribute(address, "GEO", point);
    person = MakeType("PERSON");
    name = MakeAttribute(person, "NAME", "VARCHAR2(*)", 40);
    home = MakeObjectAttribute(person, "HOME", address);
    MakeAttribute(person, "NOTES", "CLOB");
    MakeMethod(person, "PRINT", kElemProcedure, "", true);
    const int32_t customer = MakeEntity("CUSTOMER");
    field = MakeObjectField(customer, "OWNER", person, true);
  }
  void SetKeys(const std::string& stored) {
    tRef<tFieldDescr> record(Field(field));
    put_field_text(record.Get(), "PK_O_ATTR", stored.c_str());
    record->Flush();
  }
  // The dialog shown on the field with the candidates the fields browser collects.
  tDotPrimaryDialog& OpenKeys() {
    candidates.Reset(new tStringList);
    tRef<tDataObjectTypeDescr> type(Type(person));
    type->CollectAttrPaths(*candidates, true, "");
    tRef<tFieldDescr> record(Field(field));
    keys.Reset(new tDotPrimaryDialog(nullptr, model.Get(), record.Get(), candidates.Get()));
    keys->Show();
    pump();
    return *keys;
  }
  void TearDown() override {
    if (keys) keys->Kill();
    keys.Reset(nullptr);
    ObjectTypesTest::TearDown();
  }
  std::vector<bool> Buttons() {
    std::vector<bool> states;
    for (int32_t index = 0; index < 4; ++index) states.push_back(enabled(keys->GetMoveButton(index)));
    return states;
  }
  static std::vector<std::string> Texts(tStringList* list) {
    std::vector<std::string> texts;
    for (int32_t n = 1; n <= list->Count(); ++n) texts.emplace_back(list->At(n)->Str());
    return texts;
  }

  int32_t point = 0, x = 0, y = 0, address = 0, city = 0, zip = 0, geo = 0, person = 0, name = 0, home = 0;
  int32_t field = 0;
  tRef<tStringList> candidates;
  tRef<tDotPrimaryDialog> keys;
};

TEST_F(KeyAttributesTest, AnEmptyKeyOffersEveryIndexableAttributeOfTheNestedTypes) {
  tDotPrimaryDialog& shown = OpenKeys();
  const std::vector<std::string> texts = check_window(shown, 284, 120, "&OK", "key_attributes_empty");
  EXPECT_EQ(text_of(shown.GetHandle()), "PERSON Attributes for Primary Field OWNER");
  for (const char* label : {"Attributes", "Selected Attributes", ">", "<", ">>", "<<", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, label)) << label;
  EXPECT_EQ(lines_of(shown.GetRemainingList()),
            (std::vector<std::string>{"PERSON.NAME", "PERSON.HOME.CITY", "PERSON.HOME.ZIP",
                                      "PERSON.HOME.GEO.X", "PERSON.HOME.GEO.Y"}));
  EXPECT_TRUE(lines_of(shown.GetChosenList()).empty());
  EXPECT_EQ(shown.GetRemainingList()->GetSelection(), 1);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true, false}));
}

// Chosen in one order, reordered by a drag, then OK: PK_O_ATTR holds the paths in the list's
// order and the cell shows their names; a path taken back returns to its home place.
TEST_F(KeyAttributesTest, TheChosenOrderIsTheOrderWritten) {
  tDotPrimaryDialog& shown = OpenKeys();
  select_line(shown.GetRemainingList(), 4);  // HOME.GEO.X
  click(shown.GetMoveButton(kAdd));
  EXPECT_EQ(shown.GetRemainingList()->GetSelection(), 4) << "the next one moves up into the place";
  select_line(shown.GetRemainingList(), 2);  // HOME.CITY
  click(shown.GetMoveButton(kAdd));
  select_line(shown.GetRemainingList(), 1);  // NAME
  click(shown.GetMoveButton(kAdd));
  EXPECT_EQ(lines_of(shown.GetChosenList()),
            (std::vector<std::string>{"PERSON.HOME.GEO.X", "PERSON.HOME.CITY", "PERSON.NAME"}));
  EXPECT_EQ(shown.GetChosenList()->GetSelection(), 3);
  check_window(shown, 284, 120, "&OK", "key_attributes_chosen");

  select_line(shown.GetChosenList(), 2);
  click(shown.GetMoveButton(kRemove));  // HOME.CITY goes home, between NAME's place and ZIP
  EXPECT_EQ(lines_of(shown.GetRemainingList()),
            (std::vector<std::string>{"PERSON.HOME.CITY", "PERSON.HOME.ZIP", "PERSON.HOME.GEO.Y"}));
  EXPECT_EQ(shown.GetRemainingList()->GetSelection(), 1);
  EXPECT_EQ(shown.GetChosenList()->GetSelection(), 2);
  shown.GetChosenList()->MoveItem(2, 1);  // the user drags NAME to the top
  pump();
  EXPECT_EQ(Texts(shown.GetChosenPaths()),
            (std::vector<std::string>{path_of({name}), path_of({home, geo, x})}));
  EXPECT_EQ(Texts(candidates.Get()),
            (std::vector<std::string>{path_of({home, city}), path_of({home, zip}), path_of({home, geo, y})}));
}

TEST_F(KeyAttributesTest, AllAcrossAndBackRestoresTheCandidatesOrder) {
  tDotPrimaryDialog& shown = OpenKeys();
  select_line(shown.GetRemainingList(), 3);
  click(shown.GetMoveButton(kAdd));
  click(shown.GetMoveButton(kAddAll));
  EXPECT_EQ(lines_of(shown.GetChosenList()).front(), "PERSON.HOME.ZIP");
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(shown.GetChosenList()->GetSelection(), 5);
  click(shown.GetMoveButton(kRemoveAll));
  EXPECT_EQ(lines_of(shown.GetRemainingList()),
            (std::vector<std::string>{"PERSON.NAME", "PERSON.HOME.CITY", "PERSON.HOME.ZIP",
                                      "PERSON.HOME.GEO.X", "PERSON.HOME.GEO.Y"}));
  EXPECT_EQ(shown.GetRemainingList()->GetSelection(), 5);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true, false}));
}

// The caller's side: the stored key attributes are shown chosen (one that is no candidate any
// more is dropped), OK writes the chosen ones, Cancel writes nothing.
TEST_F(KeyAttributesTest, OkWritesTheKeyAttributesAndCancelLeavesThem) {
  const std::string stale = path_of({home, 99999});
  SetKeys(path_of({home, zip}) + "/" + stale + "/" + path_of({name}) + "/");
  tString shown;
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& keysDialog = dynamic_cast<tDotPrimaryDialog&>(run);
      EXPECT_EQ(lines_of(keysDialog.GetChosenList()),
                (std::vector<std::string>{"PERSON.HOME.ZIP", "PERSON.NAME"}));
      select_line(keysDialog.GetRemainingList(), 3);  // HOME.GEO.Y
      click(keysDialog.GetMoveButton(kAdd));
      run.SendClose();
    }});
    EXPECT_FALSE(edit_key_attributes(nullptr, model.Get(), tRef<tFieldDescr>(Field(field)).Get(), shown));
  }
  EXPECT_EQ(FieldText(field, "PK_O_ATTR"), path_of({home, zip}) + "/" + stale + "/" + path_of({name}) + "/");
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& keysDialog = dynamic_cast<tDotPrimaryDialog&>(run);
      select_line(keysDialog.GetRemainingList(), 3);
      click(keysDialog.GetMoveButton(kAdd));
      click(keysDialog.GetOk());
    }});
    EXPECT_TRUE(edit_key_attributes(nullptr, model.Get(), tRef<tFieldDescr>(Field(field)).Get(), shown));
  }
  EXPECT_EQ(FieldText(field, "PK_O_ATTR"),
            path_of({home, zip}) + "/" + path_of({name}) + "/" + path_of({home, geo, y}) + "/");
  EXPECT_EQ(std::string(shown.Str()), "OWNER.HOME.ZIP,OWNER.NAME,OWNER.HOME.GEO.Y");
}

// The whole way of a nested key: the key attributes chosen, a relationship made as the diagram
// makes it migrates one foreign-key field per chosen path, and from then on the types dialog
// guards the attributes those paths hold and carries a new length into the migrated field.
TEST_F(KeyAttributesTest, ChosenKeyAttributesMigrateAndGuardTheirAttributes) {
  tString shown;
  {
    tModalScripts scripts({[](tDialog& run) {
      auto& keysDialog = dynamic_cast<tDotPrimaryDialog&>(run);
      select_line(keysDialog.GetRemainingList(), 2);  // HOME.CITY
      click(keysDialog.GetMoveButton(kAdd));
      select_line(keysDialog.GetRemainingList(), 1);  // NAME
      click(keysDialog.GetMoveButton(kAdd));
      click(keysDialog.GetOk());
    }});
    ASSERT_TRUE(edit_key_attributes(nullptr, model.Get(), tRef<tFieldDescr>(Field(field)).Get(), shown));
  }
  EXPECT_EQ(std::string(shown.Str()), "OWNER.HOME.CITY,OWNER.NAME");
  const int32_t customer = static_cast<int32_t>(std::stol(FieldText(field, "I_ENTITY")));
  const int32_t orders = MakeEntity("ORDERS");
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), customer, orders, '1'));
  ASSERT_TRUE(model->InsertObject(relation.Get()));
  relation->Flush();
  std::vector<std::string> paths;
  int32_t cityField = 0;
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), field, tUniFieldsDescr::kByParent));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model.Get(), record));
    paths.emplace_back(link->GetObjAttr().Str());
    if (paths.back() == path_of({home, city})) cityField = link->GetFieldId();
  }
  EXPECT_EQ(paths, (std::vector<std::string>{path_of({home, city}), path_of({name})}));
  ASSERT_GT(cityField, 0);
  EXPECT_EQ(FieldText(cityField, "LEN"), "30") << "the migrated field takes the attribute's type";

  Open(address);
  {
    tScriptedMessageBoxes answered({IDYES});
    click(dialog->GetElementButton(1));  // Delete CITY
    ASSERT_EQ(answered.Shown().size(), 2u);
    EXPECT_EQ(answered.Shown()[1].text, "Cannot delete attribute CITY because it is a part of a PK or FK");
  }
  {
    tScriptedMessageBoxes answered({IDYES});
    tModalScripts scripts({[](tDialog& run) {
      auto& element = dynamic_cast<tDotElementEditDialog&>(run);
      type_into(element.GetLenField(), "50");
      click(element.GetOk());
    }});
    click(dialog->GetElementButton(2));  // Edit CITY
    ASSERT_EQ(answered.Shown().size(), 1u);
    EXPECT_EQ(answered.Shown()[0].text.rfind("The type, length or scale  of attribute CITY has changed.", 0),
              0u);
  }
  EXPECT_EQ(ElementText(city, "LEN"), "50");
  EXPECT_EQ(FieldText(cityField, "LEN"), "50");
  EXPECT_TRUE(dialog->AreEntitiesChanged());
  EXPECT_TRUE(typesAgent->Saw("EntityChanged " + std::to_string(orders)));
}

}  // namespace
}  // namespace dot_primary_dialog_test
}  // namespace object_types_test
