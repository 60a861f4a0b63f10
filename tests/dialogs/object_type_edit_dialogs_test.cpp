// "User Defined Type" and "Attribute/Method Specification" offscreen: their windows, the checks
// of O&K, the category and type choices, and the guards of attributes that keys and foreign keys
// inherit.

#include "dialogs/object_type_edit_dialogs.h"

#include <gtest/gtest.h>

#include "dictionary/core/fk_link.h"
#include "gui/combo_box.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"
#include "tests/dialogs/object_types_support.h"

namespace object_types_test {
namespace object_type_edit_dialogs_test {
namespace {

std::vector<std::string> texts_of(const tScriptedMessageBoxes& shown) {
  std::vector<std::string> texts;
  for (const tMessageBoxRequest& box : shown.Shown()) texts.push_back(box.text);
  return texts;
}

int32_t entry_of(tDotElementEditDialog& shown, const std::string& name) {
  tComboBox* list = shown.GetTypeList();
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    if (std::string(list->GetItemText(position).Str()) == name) return position;
  ADD_FAILURE() << "no entry " << name;
  return 0;
}

std::string catalog(uint32_t id) {
  return tResStr(tResID(id)).Str();
}

std::string text(tEdit* field) {
  return field->GetText().Str();
}

// A box's number is a whole signed number and nothing else; anything else reads as 0 (and is
// refused at O&K).
TEST(LeadingNumberTest, ReadsAWholeSignedNumberAndNothingElse) {
  const std::vector<std::pair<const char*, int32_t>> cases = {
      {"12", 12}, {" 7x", 0}, {"-3", -3}, {"+4", 4},          {" 9 ", 9},
      {"", 0},    {"abc", 0}, {"x12", 0}, {"99999999999", 0}, {"2.5", 0}};
  for (const auto& [input, expected] : cases) EXPECT_EQ(leading_number(input), expected) << input;
}

class TypeEditDialogTest : public ObjectTypesTest {
 protected:
  tDotEditDialog& OpenType(int32_t typeId) {
    tRef<tDataObjectTypeDescr> type(typeId != 0 ? Type(typeId) : nullptr);
    typeDialog.Reset(new tDotEditDialog(nullptr, model.Get(), type.Get()));
    typeDialog->Show();
    pump();
    return *typeDialog;
  }
  void TearDown() override {
    if (typeDialog) typeDialog->Kill();
    typeDialog.Reset(nullptr);
    ObjectTypesTest::TearDown();
  }
  tRef<tDotEditDialog> typeDialog;
};

TEST_F(TypeEditDialogTest, TheWindowAndItsCategories) {
  tDotEditDialog& shown = OpenType(0);
  const std::vector<std::string> texts = check_window(shown, 241, 107, "O&K", "type_dialog_new");
  EXPECT_EQ(text_of(shown.GetHandle()), "User Defined Type");
  for (const char* label : {"Name:", "Owner:", "Category", "Object", "Varray", "Nested Table",
                            "Varray Max Size:", "Cancel", "&Help"})
    EXPECT_TRUE(has_text(texts, label)) << label;
  EXPECT_TRUE(shown.GetCategoryButton(1)->GetCheck());
  EXPECT_FALSE(enabled(shown.GetSizeField()));
  click(shown.GetCategoryButton(2));
  EXPECT_TRUE(enabled(shown.GetSizeField()));
  type_into(shown.GetSizeField(), "9");
  click(shown.GetCategoryButton(3));
  EXPECT_EQ(text(shown.GetSizeField()), "") << "leaving Varray empties the size";
  EXPECT_FALSE(enabled(shown.GetSizeField()));
}

// O&K's checks in their order; each refusal keeps the dialog open with what was typed.
TEST_F(TypeEditDialogTest, OkRefusesEmptyTakenAndSizelessNames) {
  const int32_t address = MakeType("ADDRESS");
  struct tCase {
    const char* name;
    int32_t category;
    const char* size;
    int32_t edited;       // 0: a new type, else the type edited
    const char* refusal;  // "" accepted
  };
  const std::vector<tCase> cases = {
      {"", 1, "", 0, "User Defined Type name cannot be empty"},
      {"   ", 1, "", 0, "User Defined Type name cannot be empty"},
      {"address", 1, "", 0, "A User Defined Type named address already exists in the Model"},
      {"PHONES", 2, "", 0, "Array size cannot be zero"},
      {"PHONES", 2, "0", 0, "Array size cannot be zero"},
      {"PHONES", 2, "many", 0, "Array size cannot be zero"},
      {"PHONES", 2, "3", 0, ""},
      {"ADDRESS", 0, nullptr, address, ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + (c.size != nullptr ? c.size : "-"));
    tDotEditDialog& shown = OpenType(c.edited);
    tScriptedMessageBoxes answered;
    type_into(shown.GetNameField(), c.name);
    if (c.category != 0) click(shown.GetCategoryButton(c.category));
    if (c.size != nullptr && enabled(shown.GetSizeField())) type_into(shown.GetSizeField(), c.size);
    click(shown.GetOk());
    const std::vector<std::string> shownBoxes = texts_of(answered);
    if (std::string(c.refusal).empty()) {
      EXPECT_TRUE(shownBoxes.empty()) << (shownBoxes.empty() ? "" : shownBoxes[0]);
    } else {
      EXPECT_EQ(shownBoxes, std::vector<std::string>{c.refusal});
      EXPECT_EQ(text(shown.GetNameField()), c.name) << "the input stays";
    }
  }
  int32_t category = 0;
  int32_t size = 0;
  tString owner;
  tDotEditDialog& shown = OpenType(0);
  type_into(shown.GetNameField(), "PHONES");
  type_into(shown.GetOwnerField(), "SALES");
  click(shown.GetCategoryButton(2));
  type_into(shown.GetSizeField(), "12");
  EXPECT_EQ(std::string(shown.GetValues(category, size, owner).Str()), "PHONES");
  EXPECT_EQ(category, kObjTypeArray);
  EXPECT_EQ(size, 12);
  EXPECT_EQ(std::string(owner.Str()), "SALES");
}

TEST_F(TypeEditDialogTest, AnEditedTypeKeepsItsCategory) {
  const int32_t phones = MakeType("PHONES", kObjTypeArray, 6);
  tDotEditDialog& shown = OpenType(phones);
  check_window(shown, 241, 107, "O&K", "type_dialog_varray");
  EXPECT_EQ(text(shown.GetNameField()), "PHONES");
  EXPECT_EQ(text(shown.GetSizeField()), "6");
  EXPECT_TRUE(shown.GetCategoryButton(2)->GetCheck());
  EXPECT_TRUE(enabled(shown.GetSizeField()));
  for (int32_t category = 1; category <= 3; ++category)
    EXPECT_FALSE(enabled(shown.GetCategoryButton(category)));
}

class ElementEditDialogTest : public ObjectTypesTest {
 protected:
  void SetUp() override {
    ObjectTypesTest::SetUp();
    if (HasFatalFailure()) return;
    address = MakeType("ADDRESS");
    city = MakeAttribute(address, "CITY", "VARCHAR2(*)", 30);
    zip = MakeAttribute(address, "ZIP", "NUMBER(,)", 5, 0);
    print = MakeMethod(address, "PRINT", kElemProcedure, "(COPIES IN NUMBER)", true);
    other = MakeType("REGION");
  }
  void TearDown() override {
    if (elementDialog) elementDialog->Kill();
    elementDialog.Reset(nullptr);
    ObjectTypesTest::TearDown();
  }
  // The element dialog on the element of the type (0: a new one), opened from the types dialog.
  tDotElementEditDialog& OpenElement(int32_t typeId, int32_t elementId) {
    if (elementDialog) elementDialog->Kill();
    Open(typeId);
    tRef<tDataObjectTypeDescr> type(Type(typeId));
    tRef<tDataObjectTypeElDescr> element(elementId != 0 ? Element(elementId) : nullptr);
    elementDialog.Reset(
        new tDotElementEditDialog(nullptr, model.Get(), type.Get(), dialog.Get(), element.Get()));
    elementDialog->Show();
    pump();
    return *elementDialog;
  }

  int32_t address = 0, city = 0, zip = 0, print = 0, other = 0;
  tRef<tDotElementEditDialog> elementDialog;
};

TEST_F(ElementEditDialogTest, AnAttributeShowsItsTypeAndAMethodItsParameters) {
  tDotElementEditDialog& attribute = OpenElement(address, city);
  const std::vector<std::string> texts = check_window(attribute, 307, 141, "O&K", "element_dialog_attribute");
  EXPECT_EQ(text_of(attribute.GetHandle()), "Attribute/Method Specification");
  for (const char* label :
       {"Name:", "Category", "Attribute", "Procedure", "Function", "Attribute Specification",
        "Type:", "Len:", "Dec:", "Ref", "Method Specification", "Params/Return:", "Static"})
    EXPECT_TRUE(has_text(texts, label)) << label;
  EXPECT_EQ(text(attribute.GetNameField()), "CITY");
  EXPECT_EQ(attribute.GetTypeList()->GetSelection(), entry_of(attribute, "VARCHAR2(*)"));
  EXPECT_EQ(text(attribute.GetLenField()), "30");
  EXPECT_FALSE(enabled(attribute.GetDecField()));
  EXPECT_TRUE(enabled(attribute.GetRefBox()));
  EXPECT_FALSE(enabled(attribute.GetSpecField()));
  EXPECT_FALSE(enabled(attribute.GetStaticBox()));
  for (int32_t category = 1; category <= 3; ++category)
    EXPECT_FALSE(enabled(attribute.GetCategoryButton(category))) << "an element keeps its category";
  EXPECT_EQ(entry_of(attribute, "REGION"), attribute.GetTypeList()->GetCount())
      << "the other types come last";
  for (int32_t position = 1; position <= attribute.GetTypeList()->GetCount(); ++position)
    EXPECT_NE(std::string(attribute.GetTypeList()->GetItemText(position).Str()), "ADDRESS") << "never itself";

  tDotElementEditDialog& method = OpenElement(address, print);
  check_window(method, 307, 141, "O&K", "element_dialog_method");
  EXPECT_TRUE(method.GetCategoryButton(kElemProcedure)->GetCheck());
  EXPECT_EQ(text(method.GetSpecField()), "(COPIES IN NUMBER)");
  EXPECT_EQ(method.GetTypeList()->GetCount(), 0);
  EXPECT_FALSE(enabled(method.GetTypeList()));
  EXPECT_FALSE(enabled(method.GetRefBox()));
  EXPECT_TRUE(enabled(method.GetStaticBox()));
  EXPECT_FALSE(method.GetStaticBox()->GetCheck()) << "a member is not static";
}

// A new element switches between the categories: the type list is emptied for a method and
// filled again for an attribute; a fixed-length type empties "Len:", a type with a length shows
// the remembered one again, held to the type's largest length.
TEST_F(ElementEditDialogTest, CategoryAndTypeChoicesOfANewElement) {
  tDotElementEditDialog& shown = OpenElement(address, 0);
  EXPECT_TRUE(shown.GetCategoryButton(kElemAttribute)->GetCheck());
  EXPECT_EQ(shown.GetTypeList()->GetSelection(), 1) << "the first entry for a new attribute";
  EXPECT_FALSE(shown.GetRefBox()->GetCheck());
  click(shown.GetCategoryButton(kElemFunction));
  EXPECT_EQ(shown.GetTypeList()->GetCount(), 0);
  EXPECT_TRUE(enabled(shown.GetSpecField()));
  EXPECT_FALSE(enabled(shown.GetLenField()));
  click(shown.GetCategoryButton(kElemAttribute));
  EXPECT_EQ(shown.GetTypeList()->GetCount(), static_cast<int32_t>(shown.GetReferences().size()));

  select_line(shown.GetTypeList(), entry_of(shown, "CHAR(*)"));
  type_into(shown.GetLenField(), "300");
  select_line(shown.GetTypeList(), entry_of(shown, "DATE"));
  EXPECT_EQ(text(shown.GetLenField()), "");
  EXPECT_FALSE(enabled(shown.GetLenField()));
  select_line(shown.GetTypeList(), entry_of(shown, "RAW(*)"));
  EXPECT_EQ(text(shown.GetLenField()), "300") << "the remembered length";
  select_line(shown.GetTypeList(), entry_of(shown, "NUMBER(,)"));
  EXPECT_EQ(text(shown.GetLenField()), "38") << "held to NUMBER's largest length";
  EXPECT_EQ(text(shown.GetDecField()), "0") << "no decimals remembered: the type's own";
  select_line(shown.GetTypeList(), entry_of(shown, "REGION"));
  EXPECT_FALSE(enabled(shown.GetLenField()));
  EXPECT_FALSE(enabled(shown.GetDecField()));

  tString name;
  tString spec;
  int32_t typeRef = 0;
  int32_t length = 0;
  int32_t decimals = 0;
  bool ref = true;
  bool member = false;
  type_into(shown.GetNameField(), "AREA");
  EXPECT_EQ(shown.GetValues(name, typeRef, length, decimals, ref, spec, member), kElemAttribute);
  EXPECT_EQ(typeRef, object_type_id_to_ref(other));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(ref);
  click(shown.GetCategoryButton(kElemProcedure));
  click(shown.GetStaticBox());
  type_into(shown.GetSpecField(), "(X IN NUMBER)");
  EXPECT_EQ(shown.GetValues(name, typeRef, length, decimals, ref, spec, member), kElemProcedure);
  EXPECT_EQ(std::string(spec.Str()), "(X IN NUMBER)");
  EXPECT_FALSE(member) << "static";
  EXPECT_EQ(typeRef, 0);
}

// Names: empty ones are refused, an attribute shares its name with no element, a method may
// share it with another method; a keyword of the system needs the designer's Yes (No is the
// default answer).
TEST_F(ElementEditDialogTest, ElementNamesAreCheckedWithinTheType) {
  struct tCase {
    const char* name;
    int32_t category;
    int32_t edited;
    const char* refusal;
  };
  const std::vector<tCase> cases = {
      {"", kElemAttribute, 0, "Element name cannot be empty"},
      {"city", kElemAttribute, 0, "An element named city already exists in this type"},
      {"PRINT", kElemAttribute, 0, "An element named PRINT already exists in this type"},
      {"CITY", kElemFunction, 0, "An element named CITY already exists in this type"},
      {"PRINT", kElemFunction, 0, ""},
      {"PRINT", kElemProcedure, 0, ""},
      {"CITY", kElemAttribute, city, ""},
      {"ZIP", kElemAttribute, city, "An element named ZIP already exists in this type"},
      {"ACCESS", kElemAttribute, 0, "'ACCESS' is an ORACLE Key Word.\nUse it anyway ?"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.category));
    tDotElementEditDialog& shown = OpenElement(address, c.edited);
    tScriptedMessageBoxes answered;
    type_into(shown.GetNameField(), c.name);
    if (c.edited == 0) click(shown.GetCategoryButton(c.category));
    click(shown.GetOk());
    const std::vector<std::string> shownBoxes = texts_of(answered);
    if (std::string(c.refusal).empty())
      EXPECT_TRUE(shownBoxes.empty()) << (shownBoxes.empty() ? "" : shownBoxes[0]);
    else
      EXPECT_EQ(shownBoxes, std::vector<std::string>{c.refusal});
  }
}

// The length and decimals of an attribute are a whole number within its type's bounds: junk,
// a length below 1 and decimals past the length are refused at O&K, the dialog staying open.
TEST_F(ElementEditDialogTest, ImpossibleLengthsAndDecimalsAreRefusedAtOk) {
  struct tCase {
    const char* length;
    const char* decimals;
    std::string refusal;
  };
  const std::vector<tCase> cases = {
      {"abc", "0", catalog(38906)},
      {"5x", "0", catalog(38906)},
      {"-5", "0", catalog(IDS_FIELDS_INVALID_LENGTH)},
      {"0", "0", catalog(IDS_FIELDS_INVALID_LENGTH)},
      {"5", "-1", catalog(38909)},
      {"5", "7", catalog(38909)},
      {"5", "2", ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.length) + "," + c.decimals);
    tDotElementEditDialog& shown = OpenElement(address, zip);
    ASSERT_TRUE(enabled(shown.GetLenField()));
    ASSERT_TRUE(enabled(shown.GetDecField()));
    tScriptedMessageBoxes answered;
    type_into(shown.GetLenField(), c.length);
    type_into(shown.GetDecField(), c.decimals);
    click(shown.GetOk());
    const std::vector<std::string> shownBoxes = texts_of(answered);
    if (c.refusal.empty()) {
      EXPECT_TRUE(shownBoxes.empty()) << (shownBoxes.empty() ? "" : shownBoxes[0]);
      continue;
    }
    EXPECT_EQ(shownBoxes, std::vector<std::string>{c.refusal});
    EXPECT_EQ(text(shown.GetLenField()), c.length) << "what was typed stays";
    EXPECT_EQ(text(shown.GetDecField()), c.decimals);
  }
}

// An attribute that key fields and foreign keys inherit: a change of its length asks only where a
// foreign key inherits it and carries the new length into it on Yes; a change of its type is
// refused while it stands inside a path, and, where a key field's path ends with it, allowed
// only to an indexable base type.
TEST_F(ElementEditDialogTest, InheritedAttributesGuardTheirTypeAndPassChangesOn) {
  const int32_t customer = MakeEntity("CUSTOMER");
  const int32_t contact = MakeObjectField(customer, "CONTACT", address, true);
  {
    tRef<tFieldDescr> key(Field(contact));
    put_field_text(key.Get(), "PK_O_ATTR", (path_of({zip}) + "/").c_str());
    key->Flush();
  }
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t shipCity = MakeBaseField(orders, "SHIP_CITY", "VARCHAR2(*)", 30, false);
  {
    tRef<tDescriptor> child(model->GetFieldById(shipCity));
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), shipCity));
    links->AddLink(child.Get(), contact, 0, path_of({city}).c_str());
  }
  struct tCase {
    const char* label;
    int32_t element;
    const char* typeName;  // the entry chosen ("" keeps the type)
    const char* length;    // typed into "Len:" (nullptr: left)
    std::vector<int32_t> answers;
    std::vector<std::string> boxes;
    bool accepted;
    const char* shipLength;  // SHIP_CITY's LEN afterwards
  };
  const std::string ask =
      "The type, length or scale  of attribute CITY has changed.\nThere are FKs that inherited this "
      "attribute. "
      "\nChange their data type also?";
  const std::vector<tCase> cases = {
      {"length, declined", city, "", "40", {IDNO}, {ask}, true, "30"},
      {"length, carried on", city, "", "45", {IDYES}, {ask}, true, "45"},
      {"zip's length: no foreign key", zip, "", "9", {}, {}, true, "45"},
      {"zip to an object type",
       zip,
       "REGION",
       nullptr,
       {},
       {"At least one Primary Key Field uses the ZIP Attribute.\nYou cannot change its data type to a "
        "non-indexable one."},
       false,
       "45"},
      {"zip to a long text",
       zip,
       "CLOB",
       nullptr,
       {},
       {"At least one Primary Key Field uses the ZIP Attribute.\nYou cannot change its data type to a "
        "non-indexable one."},
       false,
       "45"},
      {"zip to an indexable type",
       zip,
       "INTEGER",
       nullptr,
       {IDNO},
       {"The type, length or scale  of attribute ZIP has changed.\nThere are FKs that inherited this "
        "attribute. "
        "\nChange their data type also?"},
       true,
       "45"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.label);
    tDotElementEditDialog& shown = OpenElement(address, c.element);
    tScriptedMessageBoxes answered(c.answers);
    if (std::string(c.typeName).size() > 0) select_line(shown.GetTypeList(), entry_of(shown, c.typeName));
    if (c.length != nullptr) type_into(shown.GetLenField(), c.length);
    click(shown.GetOk());
    EXPECT_EQ(texts_of(answered), c.boxes);
    EXPECT_EQ(IsWindowVisible(shown.GetHandle()) == 0, c.accepted) << "accepted dialogs end";
    EXPECT_EQ(FieldText(shipCity, "LEN"), c.shipLength);
  }
}

// The element line of a varray carries the type's name, which is not asked about again.
TEST_F(ElementEditDialogTest, AVarrayNamedLikeAKeywordIsNotAskedAboutAgain) {
  const int32_t access = MakeType("ACCESS", kObjTypeArray, 2);
  tDotElementEditDialog& shown = OpenElement(access, 0);
  tScriptedMessageBoxes answered;
  click(shown.GetOk());
  EXPECT_TRUE(texts_of(answered).empty());
  EXPECT_FALSE(IsWindowVisible(shown.GetHandle()));
}

// An attribute inside a foreign key's path (a nested type's attribute reached through it) cannot
// change its type at all.
TEST_F(ElementEditDialogTest, AnAttributeInsideAPathKeepsItsType) {
  const int32_t person = MakeType("PERSON");
  const int32_t home = MakeObjectAttribute(person, "HOME", address);
  const int32_t customer = MakeEntity("CUSTOMER");
  const int32_t owner = MakeObjectField(customer, "OWNER", person, false);
  const int32_t orders = MakeEntity("ORDERS");
  const int32_t shipCity = MakeBaseField(orders, "SHIP_CITY", "VARCHAR2(*)", 30, false);
  tRef<tDescriptor> child(model->GetFieldById(shipCity));
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model.Get(), shipCity));
  links->AddLink(child.Get(), owner, 0, path_of({home, city}).c_str());

  tDotElementEditDialog& shown = OpenElement(person, home);
  tScriptedMessageBoxes answered;
  select_line(shown.GetTypeList(), entry_of(shown, "REGION"));
  click(shown.GetOk());
  EXPECT_EQ(
      texts_of(answered),
      std::vector<std::string>{"Cannot change data type of attribute HOME because it is part of a PK or FK"});
  EXPECT_TRUE(IsWindowVisible(shown.GetHandle()));
}

}  // namespace
}  // namespace object_type_edit_dialogs_test
}  // namespace object_types_test
