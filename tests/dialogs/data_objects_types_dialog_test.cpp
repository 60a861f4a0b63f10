// "User Defined Types" offscreen: its window and buttons, types made, edited, reordered and
// deleted through its sub-dialogs, elements of nested object types, the body code, and the
// consequences in keys, foreign keys and indexes.

#include "dialogs/data_objects_types_dialog.h"

#include <gtest/gtest.h>

#include "agents/edit_dialogs.h"
#include "dialogs/object_type_edit_dialogs.h"
#include "dictionary/core/fk_link.h"
#include "foundation/collect.h"
#include "gui/combo_box.h"
#include "gui/sortable_list_box.h"
#include "gui/text/message_box.h"
#include "gui/text_window.h"
#include "tests/dialogs/object_types_support.h"

namespace object_types_test {
namespace data_objects_types_dialog_test {
namespace {

enum { kNew = 0, kDelete = 1, kEdit = 2, kBody = 3 };

// A script for the type dialog: the name, the category clicked (0: none), the size typed
// (nullptr: none), then O&K.
tModalScripts::tScript type_answer(const std::string& name, int32_t category = 0,
                                   const char* size = nullptr) {
  return [=](tDialog& shown) {
    auto& typeDialog = dynamic_cast<tDotEditDialog&>(shown);
    type_into(typeDialog.GetNameField(), name);
    if (category != 0) click(typeDialog.GetCategoryButton(category));
    if (size != nullptr) type_into(typeDialog.GetSizeField(), size);
    click(typeDialog.GetOk());
  };
}

// The entry of the element dialog's type list whose name starts so (1-based, 0 when none).
int32_t type_entry(tDotElementEditDialog& shown, const std::string& name) {
  tComboBox* list = shown.GetTypeList();
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    if (std::string(list->GetItemText(position).Str()).rfind(name, 0) == 0) return position;
  return 0;
}

class TypesDialogTest : public ObjectTypesTest {
 protected:
  std::vector<bool> TypeButtons() {
    std::vector<bool> states;
    for (int32_t index = 0; index < 4; ++index) states.push_back(enabled(dialog->GetTypeButton(index)));
    return states;
  }
  std::vector<bool> ElementButtons() {
    std::vector<bool> states;
    for (int32_t index = 0; index < 3; ++index) states.push_back(enabled(dialog->GetElementButton(index)));
    return states;
  }
  std::vector<std::string> BoxTexts(const tScriptedMessageBoxes& scripted) {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : scripted.Shown()) texts.push_back(box.text);
    return texts;
  }

  // ADDRESS (CITY VARCHAR2(30), ZIP NUMBER(5,0)), PERSON (NAME, HOME typed ADDRESS, static PRINT).
  void MakeNestedTypes() {
    address = MakeType("ADDRESS");
    city = MakeAttribute(address, "CITY", "VARCHAR2(*)", 30);
    zip = MakeAttribute(address, "ZIP", "NUMBER(,)", 5, 0);
    person = MakeType("PERSON");
    name = MakeAttribute(person, "NAME", "VARCHAR2(*)", 40);
    home = MakeObjectAttribute(person, "HOME", address);
    print = MakeMethod(person, "PRINT", kElemProcedure, "(LINES IN NUMBER)", false);
  }

  int32_t address = 0, city = 0, zip = 0, person = 0, name = 0, home = 0, print = 0;
};

TEST_F(TypesDialogTest, AModelWithoutTypesOffersOnlyNewAndBody) {
  tDataObjectsTypesDialog& shown = Open();
  const std::vector<std::string> texts = check_window(shown, 413, 209, "&Close", "types_dialog_empty");
  EXPECT_EQ(text_of(shown.GetHandle()), "User Defined Types");
  for (const char* text : {"UDT", "Elements", "New...", "Delete", "Edit...", "Body...", "&Help"})
    EXPECT_TRUE(has_text(texts, text)) << text;
  EXPECT_TRUE(lines_of(shown.GetTypeList()).empty());
  EXPECT_TRUE(lines_of(shown.GetElementList()).empty());
  EXPECT_EQ(TypeButtons(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(ElementButtons(), (std::vector<bool>{false, false, false}));
  tTextWindowScripts windows;
  click(shown.GetTypeButton(kBody));
  EXPECT_TRUE(windows.Runs().empty()) << "no type: no body window";
}

// Each category made through "New...": its row, its columns and, for a varray and a nested
// table, the default base type of the system with its length as the element type.
TEST_F(TypesDialogTest, NewTypesTakeTheirCategoryAndCollectionsTheDefaultBaseType) {
  struct tCase {
    const char* name;
    int32_t category;
    const char* size;
    const char* row;
    const char* objType;
    const char* elementRow;  // "" for an object type
  };
  const std::vector<tCase> cases = {
      {"ADDRESS", 0, nullptr, "ADDRESS\tObject\t", "O", ""},
      {"PHONES", 2, "5", "PHONES\tArray\t5", "A", "PHONES\tArray\t\t\tVARCHAR2(30)"},
      {"ADDRESSES", 3, nullptr, "ADDRESSES\tTable of\t", "T", "ADDRESSES\tTable of\t\t\tVARCHAR2(30)"},
  };
  Open();
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tModalScripts scripts({type_answer(c.name, c.category, c.size)});
    click(dialog->GetTypeButton(kNew));
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "User Defined Type");
    const std::vector<std::string> rows = lines_of(dialog->GetTypeList());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.row);
    EXPECT_EQ(dialog->GetTypeList()->GetSelection(), static_cast<int32_t>(rows.size()));
    const int32_t id = static_cast<int32_t>(dialog->GetTypeIds().Get(dialog->GetTypeIds().Count() - 1));
    EXPECT_EQ(TypeText(id, "NAME"), c.name);
    EXPECT_EQ(TypeText(id, "OBJ_TYPE"), c.objType);
    EXPECT_EQ(TypeText(id, "ARRAY_SIZE"), c.size != nullptr ? c.size : "0");
    if (std::string(c.elementRow).empty()) {
      tRef<tDataObjectTypeDescr> made(Type(id));
      ASSERT_TRUE(made);
      EXPECT_EQ(made->GetTypeId(), 0);
      EXPECT_TRUE(lines_of(dialog->GetElementList()).empty());
      EXPECT_EQ(ElementButtons(), (std::vector<bool>{true, false, false}));
    } else {
      EXPECT_EQ(TypeText(id, "I_TYPE"), std::to_string(BaseType("VARCHAR2(*)")));
      EXPECT_EQ(TypeText(id, "IS_OBJECT"), "F");
      EXPECT_EQ(TypeText(id, "LEN"), "30");
      EXPECT_EQ(lines_of(dialog->GetElementList()), std::vector<std::string>{c.elementRow});
      EXPECT_EQ(ElementButtons(), (std::vector<bool>{false, false, true}));
    }
  }
  EXPECT_EQ(TypeButtons(), (std::vector<bool>{true, true, true, true}));
  tModalScripts cancelled;  // a run without a script is cancelled
  click(dialog->GetTypeButton(kNew));
  EXPECT_EQ(lines_of(dialog->GetTypeList()).size(), 3u) << "a cancelled type dialog adds nothing";
}

TEST_F(TypesDialogTest, ATypeWithNestedElementsListsThemInNumberOrder) {
  MakeNestedTypes();
  tDataObjectsTypesDialog& shown = Open(person);
  EXPECT_EQ(lines_of(shown.GetTypeList()),
            (std::vector<std::string>{"ADDRESS\tObject\t", "PERSON\tObject\t"}));
  EXPECT_EQ(shown.GetTypeList()->GetSelection(), 2) << "the preselected type";
  EXPECT_EQ(lines_of(shown.GetElementList()),
            (std::vector<std::string>{"NAME\tAttribute\t\t\tVARCHAR2(40)", "HOME\tAttribute\t\t\tADDRESS",
                                      "PRINT\tProcedure\t*\t\t"}));
  EXPECT_EQ(ElementButtons(), (std::vector<bool>{true, true, true}));
  check_window(shown, 413, 209, "&Close", "types_dialog_elements");
  select_line(shown.GetTypeList(), 1);
  EXPECT_EQ(lines_of(shown.GetElementList()), (std::vector<std::string>{"CITY\tAttribute\t\t\tVARCHAR2(30)",
                                                                        "ZIP\tAttribute\t\t\tNUMBER(5,0)"}));
  EXPECT_EQ(shown.GetElementIds().Get(1), zip);
}

// New elements through the element dialog: an attribute of a base type with its length, one
// typed with another object type (whose own type is not offered), a function.
TEST_F(TypesDialogTest, NewElementsAreAppendedWithTheirValues) {
  MakeNestedTypes();
  Open(person);
  std::vector<std::string> offered;
  tModalScripts scripts;
  scripts.Add([&](tDialog& shown) {
    auto& element = dynamic_cast<tDotElementEditDialog&>(shown);
    for (int32_t position = 1; position <= element.GetTypeList()->GetCount(); ++position)
      offered.emplace_back(element.GetTypeList()->GetItemText(position).Str());
    type_into(element.GetNameField(), "NICK");
    select_line(element.GetTypeList(), type_entry(element, "CHAR(*)"));
    type_into(element.GetLenField(), "12");
    click(element.GetRefBox());
    click(element.GetOk());
  });
  scripts.Add([&](tDialog& shown) {
    auto& element = dynamic_cast<tDotElementEditDialog&>(shown);
    type_into(element.GetNameField(), "OFFICE");
    select_line(element.GetTypeList(), type_entry(element, "ADDRESS"));
    EXPECT_FALSE(enabled(element.GetLenField())) << "an object type has no length";
    click(element.GetOk());
  });
  scripts.Add([&](tDialog& shown) {
    auto& element = dynamic_cast<tDotElementEditDialog&>(shown);
    type_into(element.GetNameField(), "AGE");
    click(element.GetCategoryButton(kElemFunction));
    EXPECT_FALSE(enabled(element.GetTypeList()));
    EXPECT_TRUE(enabled(element.GetStaticBox()));
    type_into(element.GetSpecField(), "RETURN NUMBER");
    click(element.GetOk());
  });
  for (int32_t run = 0; run < 3; ++run) click(dialog->GetElementButton(kNew));
  ASSERT_EQ(scripts.Runs().size(), 3u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Attribute/Method Specification");
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), "ADDRESS") << "the other types follow the base types, not the type itself";
  EXPECT_EQ(offered.front(), "VARCHAR2(*)");
  const std::vector<std::string> rows = lines_of(dialog->GetElementList());
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3], "NICK\tAttribute\t\t*\tCHAR(12)");
  EXPECT_EQ(rows[4], "OFFICE\tAttribute\t\t\tADDRESS");
  EXPECT_EQ(rows[5], "AGE\tFunction\t\t\t");
  EXPECT_EQ(dialog->GetElementList()->GetSelection(), 6);
  const auto id = [&](int32_t index) { return static_cast<int32_t>(dialog->GetElementIds().Get(index)); };
  EXPECT_EQ(ElementText(id(3), "NUMBER"), "4");
  EXPECT_EQ(ElementText(id(3), "ELEM_TYPE"), "A");
  EXPECT_EQ(ElementText(id(3), "LEN"), "12");
  EXPECT_EQ(ElementText(id(3), "REF"), "T");
  EXPECT_EQ(ElementText(id(4), "IS_OBJECT"), "T");
  EXPECT_EQ(ElementText(id(4), "I_TYPE"), std::to_string(address));
  EXPECT_EQ(ElementText(id(5), "ELEM_TYPE"), "F");
  EXPECT_EQ(ElementText(id(5), "SPEC"), "RETURN NUMBER");
  EXPECT_EQ(ElementText(id(5), "MEMBER"), "T");
}

// Renaming moves the row to the end; another move afterwards and "&Close" store the list order;
// Escape after a move keeps the stored one. The fields typed with a renamed type have their
// entities queued, and "&Close" applies the queue.
TEST_F(TypesDialogTest, RenamedTypesMoveToTheEndAndCloseStoresTheOrder) {
  const int32_t first = MakeType("ALPHA");
  const int32_t second = MakeType("BETA");
  const int32_t third = MakeType("GAMMA", kObjTypeArray, 3);
  const int32_t customer = MakeEntity("CUSTOMER");
  MakeObjectField(customer, "INFO", first, false);

  Open();
  dialog->GetTypeList()->MoveItem(3, 1);
  pump();
  EXPECT_TRUE(dialog->IsOrderChanged());
  dialog->SendClose();
  pump();
  for (int32_t id : {first, second, third})
    EXPECT_EQ(TypeText(id, "NUMBER"), std::to_string(id == first ? 1 : id == second ? 2 : 3));

  Open(first);
  typesAgent->notices.clear();
  {
    tModalScripts scripts({type_answer("ALPHA2")});
    click(dialog->GetTypeButton(kEdit));
  }
  EXPECT_EQ(lines_of(dialog->GetTypeList()),
            (std::vector<std::string>{"BETA\tObject\t", "GAMMA\tArray\t3", "ALPHA2\tObject\t"}));
  EXPECT_EQ(dialog->GetTypeList()->GetSelection(), 3);
  EXPECT_TRUE(typesAgent->Saw("EntityChanged " + std::to_string(customer)));
  EXPECT_TRUE(dialog->AreEntitiesChanged());
  {
    tModalScripts scripts({type_answer("GAMMA", 0, "7")});
    select_line(dialog->GetTypeList(), 2);
    click(dialog->GetTypeButton(kEdit));
  }
  EXPECT_EQ(lines_of(dialog->GetTypeList()),
            (std::vector<std::string>{"BETA\tObject\t", "ALPHA2\tObject\t", "GAMMA\tArray\t7"}));
  EXPECT_FALSE(dialog->IsOrderChanged()) << "a row put at the end is no move";
  dialog->GetTypeList()->MoveItem(1, 2);
  pump();
  click(dialog->GetCloseButton());
  EXPECT_EQ(TypeText(first, "NUMBER"), "1");
  EXPECT_EQ(TypeText(second, "NUMBER"), "2");
  EXPECT_EQ(TypeText(third, "NUMBER"), "3");
  EXPECT_EQ(TypeText(third, "ARRAY_SIZE"), "7");
  EXPECT_TRUE(typesAgent->Saw("ApplyChanges"));
}

TEST_F(TypesDialogTest, ElementMovesAreStoredAtOnce) {
  MakeNestedTypes();
  Open(person);
  dialog->GetElementList()->MoveItem(3, 1);
  pump();
  EXPECT_EQ(ElementText(print, "NUMBER"), "1");
  EXPECT_EQ(ElementText(name, "NUMBER"), "2");
  EXPECT_EQ(ElementText(home, "NUMBER"), "3");
  // Escape: the types' order was never changed, the elements' stays stored.
  dialog->SendClose();
  pump();
  tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(person));
  EXPECT_EQ(std::string(object_text(elements->GetItem(elements->First()), "NAME").Str()), "PRINT");
}

// Deleting an object type: refused while a key field's key attributes hold one of its attributes;
// a cancelled choice of the replacement keeps the type, its elements and the index members on its
// attributes (they used to go before the choice); a chosen replacement retypes the field, then
// the members and the type go.
TEST_F(TypesDialogTest, DeletingATypeAsksForTheReplacementBeforeAnythingGoes) {
  MakeNestedTypes();
  const int32_t customer = MakeEntity("CUSTOMER");
  const int32_t contact = MakeObjectField(customer, "CONTACT", address, false);
  const int32_t index = MakeAttributeIndex(customer, "IX_CITY", contact, path_of({city}));
  const int32_t keyed = MakeEntity("SITE");
  const int32_t place = MakeObjectField(keyed, "PLACE", person, true);
  tRef<tFieldDescr> keyField(Field(place));
  put_field_text(keyField.Get(), "PK_O_ATTR", (path_of({name}) + "/").c_str());
  keyField->Flush();

  Open(person);
  {
    tScriptedMessageBoxes answered({IDYES});
    click(dialog->GetTypeButton(kDelete));
    EXPECT_EQ(BoxTexts(answered),
              (std::vector<std::string>{
                  "Delete User Defined Type PERSON ?",
                  "Cannot delete User Defined Type PERSON because at least one of its attributes "
                  "is part of a PK or FK"}));
  }
  EXPECT_EQ(TypeText(person, "NAME"), "PERSON");

  select_line(dialog->GetTypeList(), 1);
  std::vector<std::string> offered;
  int32_t answer = -1;
  set_alternate_type_chooser([&](tStringList& names) {
    offered.clear();
    for (int32_t n = 1; n <= names.Count(); ++n) offered.emplace_back(names.At(n)->Str());
    return answer;
  });
  {
    tScriptedMessageBoxes answered({IDYES, IDOK});
    click(dialog->GetTypeButton(kDelete));
    ASSERT_EQ(answered.Shown().size(), 2u);
    EXPECT_EQ(answered.Shown()[1].text.rfind("Before deleting an object", 0), 0u);
  }
  EXPECT_FALSE(offered.empty()) << "the replacement was asked for";
  EXPECT_EQ(TypeText(address, "NAME"), "ADDRESS") << "cancelled: the type stays";
  EXPECT_EQ(ElementText(city, "NAME"), "CITY");
  EXPECT_EQ(MemberPaths(index), std::vector<std::string>{path_of({city})})
      << "and the index keeps its member";
  EXPECT_EQ(lines_of(dialog->GetTypeList()).size(), 2u);

  for (std::size_t n = 0; n < offered.size(); ++n)
    if (offered[n] == "VARCHAR2(*)") answer = static_cast<int32_t>(n);
  ASSERT_GE(answer, 0);
  {
    tScriptedMessageBoxes answered({IDYES, IDOK});
    click(dialog->GetTypeButton(kDelete));
  }
  EXPECT_EQ(TypeText(address, "NAME"), "<gone>");
  EXPECT_EQ(ElementText(city, "NAME"), "<gone>");
  EXPECT_TRUE(MemberPaths(index).empty());
  EXPECT_EQ(FieldText(contact, "IS_OBJECT"), "F");
  EXPECT_EQ(FieldText(contact, "I_DOMAIN"), std::to_string(BaseType("VARCHAR2(*)")));
  EXPECT_EQ(ElementText(home, "IS_OBJECT"), "F") << "the attribute typed with it was retyped too";
  EXPECT_EQ(lines_of(dialog->GetTypeList()), std::vector<std::string>{"PERSON\tObject\t"});
  EXPECT_EQ(dialog->GetTypeList()->GetSelection(), 1);
  EXPECT_TRUE(dialog->AreEntitiesChanged());
}

// An unused varray goes after its question alone; a type that went behind the dialog's back is
// skipped by Edit and Body.
TEST_F(TypesDialogTest, UnusedAndVanishedTypes) {
  MakeType("PHONES", kObjTypeArray, 3);
  const int32_t gone = MakeType("GONE");
  Open();
  bool chooserAsked = false;
  set_alternate_type_chooser([&](tStringList&) {
    chooserAsked = true;
    return -1;
  });
  {
    tScriptedMessageBoxes answered({IDYES});
    click(dialog->GetTypeButton(kDelete));
    EXPECT_EQ(BoxTexts(answered), std::vector<std::string>{"Delete User Defined Type PHONES ?"});
  }
  EXPECT_FALSE(chooserAsked);
  EXPECT_EQ(lines_of(dialog->GetTypeList()), std::vector<std::string>{"GONE\tObject\t"});
  EXPECT_EQ(dialog->GetTypeList()->GetSelection(), 1);

  tRef<tDataObjectTypeDescr> record(Type(gone));
  const int32_t number = record->Record();
  record.Reset(nullptr);
  ASSERT_TRUE(model->GetDataObjectsTypeDescr()->DeleteAt(number));
  tModalScripts scripts;
  tTextWindowScripts windows;
  click(dialog->GetTypeButton(kEdit));
  click(dialog->GetTypeButton(kBody));
  EXPECT_TRUE(scripts.Runs().empty());
  EXPECT_TRUE(windows.Runs().empty());
}

// Deleting an attribute: refused while a foreign-key path holds it; otherwise its index members
// go with it. Renaming an attribute takes it out of the indexes too.
TEST_F(TypesDialogTest, AttributesInForeignKeysStayAndRenamesLeaveTheIndexes) {
  MakeNestedTypes();
  const int32_t customer = MakeEntity("CUSTOMER");
  const int32_t contact = MakeObjectField(customer, "CONTACT", address, false);
  const int32_t byCity = MakeAttributeIndex(customer, "IX_CITY", contact, path_of({city}));
  const int32_t byZip = MakeAttributeIndex(customer, "IX_ZIP", contact, path_of({zip}));
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t shipTo = MakeBaseField(orders, "SHIP_CITY", "VARCHAR2(*)", 30, false);
  tRef<tDescriptor> child(model->GetFieldById(shipTo));
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), shipTo));
  links->AddLink(child.Get(), contact, 0, path_of({city}).c_str());

  Open(address);
  {
    tScriptedMessageBoxes answered({IDYES});
    click(dialog->GetElementButton(kDelete));  // CITY
    EXPECT_EQ(BoxTexts(answered).back(), "Cannot delete attribute CITY because it is a part of a PK or FK");
  }
  EXPECT_EQ(ElementText(city, "NAME"), "CITY");
  {
    tScriptedMessageBoxes answered({IDNO});
    select_line(dialog->GetElementList(), 2);
    click(dialog->GetElementButton(kDelete));
    EXPECT_EQ(BoxTexts(answered), std::vector<std::string>{"Delete element ZIP ?"});
  }
  EXPECT_EQ(ElementText(zip, "NAME"), "ZIP") << "No keeps it";
  {
    tScriptedMessageBoxes answered({IDYES});
    click(dialog->GetElementButton(kDelete));
  }
  EXPECT_EQ(ElementText(zip, "NAME"), "<gone>");
  EXPECT_TRUE(MemberPaths(byZip).empty());
  EXPECT_EQ(lines_of(dialog->GetElementList()).size(), 1u);
  EXPECT_EQ(dialog->GetElementList()->GetSelection(), 1);

  typesAgent->notices.clear();
  tModalScripts scripts({[](tDialog& shown) {
    auto& element = dynamic_cast<tDotElementEditDialog&>(shown);
    type_into(element.GetNameField(), "TOWN");
    click(element.GetOk());
  }});
  click(dialog->GetElementButton(kEdit));
  EXPECT_EQ(ElementText(city, "NAME"), "TOWN");
  EXPECT_TRUE(MemberPaths(byCity).empty());
  EXPECT_TRUE(typesAgent->Saw("EntityChanged " + std::to_string(orders)))
      << "the entity of the foreign key that carries it";
  EXPECT_EQ(lines_of(dialog->GetElementList()),
            std::vector<std::string>{"TOWN\tAttribute\t\t\tVARCHAR2(30)"});
}

// The element type of a varray: its line, edited in the element dialog, writes the type row.
TEST_F(TypesDialogTest, TheElementTypeOfAVarrayIsEditedOnItsOneLine) {
  const int32_t phones = MakeType("PHONES", kObjTypeArray, 4);
  Open(phones);
  tModalScripts scripts({[](tDialog& shown) {
    auto& element = dynamic_cast<tDotElementEditDialog&>(shown);
    EXPECT_EQ(std::string(element.GetNameField()->GetText().Str()), "PHONES");
    EXPECT_FALSE(enabled(element.GetNameField()));
    EXPECT_FALSE(enabled(element.GetRefBox()));
    for (int32_t category = 1; category <= 3; ++category)
      EXPECT_FALSE(enabled(element.GetCategoryButton(category)));
    check_window(element, 307, 141, "O&K", "element_dialog_varray");
    select_line(element.GetTypeList(), type_entry(element, "CHAR(*)"));
    type_into(element.GetLenField(), "20");
    click(element.GetOk());
  }});
  click(dialog->GetElementButton(kEdit));
  EXPECT_EQ(TypeText(phones, "I_TYPE"), std::to_string(BaseType("CHAR(*)")));
  EXPECT_EQ(TypeText(phones, "LEN"), "20");
  EXPECT_EQ(lines_of(dialog->GetElementList()), std::vector<std::string>{"PHONES\tArray\t\t\tCHAR(20)"});
}

// The body code in the source editor, or in a plain edit with highlighting off; written unless the
// window was left with Escape.
TEST_F(TypesDialogTest, BodyCodeIsWrittenUnlessTheWindowWasLeftWithEscape) {
  const int32_t shape = MakeType("SHAPE");
  Open(shape);
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "closed");
    // The second run has highlighting switched off.
    if (!escape) view->WriteIniString("SYNTAX_HIGHLIGHT", "0");
    tTextWindowScripts windows({[escape](tTextWindow& window) {
      EXPECT_EQ(window.IsPlain(), !escape);
      window.ClearText();
      window.AppendText("MEMBER FUNCTION AREA RETURN NUMBER IS BEGIN RETURN 0; END;");
      if (escape) window.SetResult(false);
      window.SendClose();
    }});
    click(dialog->GetTypeButton(kBody));
    ASSERT_EQ(windows.Runs().size(), 1u);
    EXPECT_EQ(windows.Runs()[0].caption, "Body Code of Object SHAPE");
    EXPECT_EQ(TypeText(shape, "CODE"),
              escape ? "" : "MEMBER FUNCTION AREA RETURN NUMBER IS BEGIN RETURN 0; END;");
  }
}

// The runner the start-up installs is what the agent's command opens: the dialog over the main frame, the
// type given selected.
TEST_F(TypesDialogTest, TheInstalledRunnerOpensTheDialogOnTheGivenType) {
  MakeNestedTypes();
  // The start-up installs this runner (the other seams it installs stay out of this test).
  edit_dialogs().objectTypes = data_objects_types_runner();
  int32_t selected = 0;
  tModalScripts scripts({[&](tDialog& shown) {
    selected = dynamic_cast<tDataObjectsTypesDialog&>(shown).GetTypeList()->GetSelection();
    click(dynamic_cast<tDataObjectsTypesDialog&>(shown).GetCloseButton());
  }});
  EXPECT_EQ(edit_dialogs().objectTypes->Run(model.Get(), nullptr, person), 1);
  edit_dialogs().objectTypes = nullptr;
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "User Defined Types");
  EXPECT_EQ(selected, 2);
}

}  // namespace
}  // namespace data_objects_types_dialog_test
}  // namespace object_types_test
