// "Copy Fields" offscreen over a small model: its lists (the source and attached entities never
// targets), the selection buttons, copies of one, three and all fields into entities with a
// namesake (unique names, cut names, titles, key flags, the NUMBER order), moves that keep
// migrated foreign keys, a copy the descriptors refuse (its source field stays and the messages
// window says why), the warning without a selection, the grab, and the run behind the model
// agent's seam.

#include "dialogs/copy_field_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "agents/edit_dialogs.h"
#include "dialogs/install_dictionary_dialogs.h"
#include "gui/button.h"
#include "tests/dialogs/dictionary_dialog_fixture.h"

namespace copy_field_dialog_test {

namespace {

using namespace dictionary_dialogs_test;

constexpr int32_t kCustomer = 101;
constexpr int32_t kOrders = 102;
constexpr int32_t kProduct = 103;
constexpr int32_t kArchive = 104;
constexpr int32_t kRegion = 105;
constexpr int32_t kLegacy = 106;

enum { kSelectAll = 0, kInvert = 1, kUnselectAll = 2 };

// CUSTOMER (ID key, NAME, CITY titled "Home Town", REGION_ID migrated from REGION, a long
// DELIVERY_ADDRESS_LINE); ORDERS with its own NAME; PRODUCT; the attached ARCHIVE; REGION; and
// LEGACY, a FOXPRO table (10-character field names) that has a DELIVERY_A already.
class CopyFieldDialogTest : public DictionaryDialogTest {
 protected:
  void SetUp() override {
    DictionaryDialogTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {401, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {402, "NAME", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {403, "CITY", "VARCHAR(*)", 20, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 4, {404, "REGION_ID", "INT", 11, 0, false, true, false, "", kInt});
    AddField(kCustomer, 5,
             {405, "DELIVERY_ADDRESS_LINE", "VARCHAR(*)", 60, 0, false, true, false, "", kVarchar});
    {
      tRef<tDescriptor> city(model->GetFieldById(403));
      ASSERT_TRUE(put_field_text(city.Get(), "TITLE", "Home Town"));
      city->Flush();
    }
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {411, "ORDER_NO", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {412, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddEntity(kProduct, "PRODUCT");
    AddField(kProduct, 1, {421, "CODE", "INT", 11, 0, true, false, false, "", kInt});
    AddEntity(kArchive, "ARCHIVE");
    {
      tRef<tDescriptor> archive(model->GetEntityById(kArchive));
      ASSERT_TRUE(put_field_text(archive.Get(), "ATTACHED", "T"));
      archive->Flush();
    }
    AddEntity(kRegion, "REGION");
    NextIdentifier(ID_ENT, kLegacy);
    tRef<tEntityDescr> legacy(new tEntityDescr(model.Get(), "LEGACY", "LEGACY", "FOXPRO", false, false));
    ASSERT_TRUE(legacy->Insert());
    legacy->Flush();
    AddField(kLegacy, 1, {431, "DELIVERY_A", "", 0, 0, false, true, false, "", 0});
    AddField(kRegion, 1, {451, "REGION_ID", "INT", 11, 0, true, false, false, "", kInt});
    AddRelation(301, kRegion, kCustomer, '1', {{404, 451}}, {{"NAME", "FK_CUSTOMER_REGION"}});
    agent->notices.clear();
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DictionaryDialogTest::TearDown();
  }

  tCopyFieldDialog& Open(int32_t entity = kCustomer) {
    dialog.Reset(new tCopyFieldDialog(nullptr, model.Get(), entity));
    dialog->Show();
    pump();
    return *dialog;
  }
  // Ticks the check box as a click does (its handler follows).
  static void Tick(tCheckBox* box, bool on) {
    if (is_checked(box) != on) click(box);
  }

  tRef<tCopyFieldDialog> dialog;
};

TEST_F(CopyFieldDialogTest, ListsTheSourceFieldsAndTheOtherEntitiesSortedWithTheirIdentifiers) {
  tCopyFieldDialog& shown = Open();
  EXPECT_EQ(std::string(shown.GetText().Str()), "Copy Fields");
  EXPECT_EQ(shown.GetHelpContext(), 1180);
  EXPECT_EQ(lines_of(shown.GetFieldList()),
            (std::vector<std::string>{"CITY", "DELIVERY_ADDRESS_LINE", "ID", "NAME", "REGION_ID"}));
  EXPECT_EQ(lines_of(shown.GetEntityList()),
            (std::vector<std::string>{"LEGACY", "ORDERS", "PRODUCT", "REGION"}))
      << "neither the source entity nor the attached ARCHIVE";
  const std::vector<tNumList::tValue> fieldIds = {403, 405, 401, 402, 404};
  const std::vector<tNumList::tValue> entityIds = {kLegacy, kOrders, kProduct, kRegion};
  for (size_t index = 0; index < fieldIds.size(); ++index)
    EXPECT_EQ(shown.GetFieldIds().Get(static_cast<int32_t>(index)), fieldIds[index]) << index;
  for (size_t index = 0; index < entityIds.size(); ++index)
    EXPECT_EQ(shown.GetEntityIds().Get(static_cast<int32_t>(index)), entityIds[index]) << index;
  EXPECT_TRUE(selected_lines(shown.GetFieldList()).empty());
  EXPECT_FALSE(is_checked(shown.GetDeleteBox()));
  EXPECT_FALSE(is_checked(shown.GetKeyBox()));
  EXPECT_EQ(shown.GetMode(), 0);
}

TEST_F(CopyFieldDialogTest, TheSelectionButtonsActOnTheFieldsOnlyAndTheBoxesSetTheMode) {
  tCopyFieldDialog& shown = Open();
  select_lines(shown.GetEntityList(), {"ORDERS"});
  select_lines(shown.GetFieldList(), {"CITY", "NAME"});
  click(shown.GetSelectButton(kInvert));
  EXPECT_EQ(selected_lines(shown.GetFieldList()),
            (std::vector<std::string>{"DELIVERY_ADDRESS_LINE", "ID", "REGION_ID"}));
  click(shown.GetSelectButton(kSelectAll));
  EXPECT_EQ(selected_lines(shown.GetFieldList()).size(), 5u);
  click(shown.GetSelectButton(kUnselectAll));
  EXPECT_TRUE(selected_lines(shown.GetFieldList()).empty());
  EXPECT_EQ(selected_lines(shown.GetEntityList()), (std::vector<std::string>{"ORDERS"}));

  const struct {
    bool deleteAfter;
    bool asKey;
    int32_t mode;
  } modes[] = {{true, false, 1}, {true, true, 101}, {false, true, 100}, {false, false, 0}};
  for (const auto& mode : modes) {
    Tick(shown.GetDeleteBox(), mode.deleteAfter);
    Tick(shown.GetKeyBox(), mode.asKey);
    EXPECT_EQ(shown.GetMode(), mode.mode) << mode.deleteAfter << mode.asKey;
  }
}

// One copy run: the fields and targets chosen ("*" selects every field with Select All), the two
// boxes, and each entity's fields afterwards in NUMBER order.
struct tCopyCase {
  const char* name;
  std::vector<std::string> fields;
  std::vector<std::string> targets;
  bool deleteAfter;
  bool asKey;
  std::map<int32_t, std::vector<std::string>> after;
};

const std::vector<std::string> kAllCustomerFields = {"ID", "NAME", "CITY", "REGION_ID",
                                                     "DELIVERY_ADDRESS_LINE"};

const tCopyCase kCopyCases[] = {
    {"OneFieldIntoANamesake",
     {"NAME"},
     {"ORDERS"},
     false,
     false,
     {{kOrders, {"ORDER_NO", "NAME", "NAME0"}}, {kCustomer, kAllCustomerFields}}},
    {"ThreeFieldsMovedInNumberOrder",
     {"NAME", "CITY", "ID"},
     {"ORDERS"},
     true,
     false,
     {{kOrders, {"ORDER_NO", "NAME", "ID", "NAME0", "CITY"}},
      {kCustomer, {"REGION_ID", "DELIVERY_ADDRESS_LINE"}}}},
    {"AllFieldsAsKeysIntoTwoEntitiesMovedButTheForeignKey",
     {"*"},
     {"ORDERS", "PRODUCT"},
     true,
     true,
     {{kOrders, {"ORDER_NO", "NAME", "ID", "NAME0", "CITY", "REGION_ID", "DELIVERY_ADDRESS_LINE"}},
      {kProduct, {"CODE", "ID", "NAME", "CITY", "REGION_ID", "DELIVERY_ADDRESS_LINE"}},
      {kCustomer, {"REGION_ID"}}}},
    {"ALongNameCutToAFoxProLimitThenMadeFree",
     {"DELIVERY_ADDRESS_LINE"},
     {"LEGACY"},
     false,
     false,
     {{kLegacy, {"DELIVERY_A", "DELIVERY_0"}}, {kCustomer, kAllCustomerFields}}},
};

void PrintTo(const tCopyCase& run, std::ostream* out) {
  *out << run.name;
}

class CopyFieldRunTest : public CopyFieldDialogTest, public ::testing::WithParamInterface<tCopyCase> {};

TEST_P(CopyFieldRunTest, CopiesTheChosenFieldsInTheirSourceOrderUnderNamesFreeInEachTarget) {
  const tCopyCase& run = GetParam();
  tCopyFieldDialog& shown = Open();
  if (run.fields == std::vector<std::string>{"*"}) {
    click(shown.GetSelectButton(kSelectAll));
  } else {
    select_lines(shown.GetFieldList(), run.fields);
  }
  select_lines(shown.GetEntityList(), run.targets);
  Tick(shown.GetDeleteBox(), run.deleteAfter);
  Tick(shown.GetKeyBox(), run.asKey);
  click(shown.GetOk());
  EXPECT_TRUE(shown.HasCopied());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  for (const auto& [entity, names] : run.after) EXPECT_EQ(FieldNames(entity), names) << entity;
  EXPECT_EQ(agent->reports, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, CopyFieldRunTest, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<tCopyCase>& run) {
                           return std::string(run.param.name);
                         });

TEST_F(CopyFieldDialogTest, ACopyTakesTheSourceColumnsWithItsOwnNameNumberTitleAndKeyFlag) {
  // Without "Copy as PK" the key ID arrives as a plain field; a title equal to the name follows
  // the new name, an own title stays; the type, length and nullability come along.
  tCopyFieldDialog& shown = Open();
  select_lines(shown.GetFieldList(), {"ID", "NAME", "CITY"});
  select_lines(shown.GetEntityList(), {"ORDERS"});
  click(shown.GetOk());
  const struct {
    const char* field;
    const char* column;
    const char* value;
  } expected[] = {
      {"ID", "P_KEY", "F"},           {"ID", "NUMBER", "3"},     {"ID", "I_ENTITY", "102"},
      {"ID", "TITLE", "ID"},          {"ID", "I_TYPE", "92208"}, {"NAME0", "TITLE", "NAME0"},
      {"NAME0", "NUMBER", "4"},       {"NAME0", "LEN", "30"},    {"NAME0", "NULL", "T"},
      {"CITY", "TITLE", "Home Town"}, {"CITY", "LEN", "20"},     {"CITY", "NUMBER", "5"},
  };
  for (const auto& value : expected)
    EXPECT_EQ(FieldValue(kOrders, value.field, value.column), value.value)
        << value.field << "." << value.column;
  EXPECT_NE(FieldValue(kOrders, "ID", "IDENTIFIER"), "401") << "a copy is a field of its own";
  EXPECT_EQ(FieldValue(kCustomer, "ID", "P_KEY"), "T");
  EXPECT_NE(std::find(agent->notices.begin(), agent->notices.end(), "EntityChanged 102"),
            agent->notices.end());
}

TEST_F(CopyFieldDialogTest, CopyAsPkKeepsTheKeyFlagTheSourceHad) {
  tCopyFieldDialog& shown = Open();
  select_lines(shown.GetFieldList(), {"ID", "NAME"});
  select_lines(shown.GetEntityList(), {"PRODUCT"});
  Tick(shown.GetKeyBox(), true);
  click(shown.GetOk());
  EXPECT_EQ(FieldValue(kProduct, "ID", "P_KEY"), "T");
  EXPECT_EQ(FieldValue(kProduct, "NAME", "P_KEY"), FieldValue(kCustomer, "NAME", "P_KEY"));
  EXPECT_NE(FieldValue(kProduct, "NAME", "P_KEY"), "T");
}

// The descriptors refuse a copy once the model's field identifiers run out: the fields whose
// every copy was made move, the others stay in the source, and the messages window says which.
struct tFailingCopyCase {
  const char* name;
  std::vector<std::string> fields;
  std::vector<std::string> targets;
  std::vector<std::string> sourceAfter;
  std::map<int32_t, std::vector<std::string>> targetsAfter;
  std::vector<std::string> reports;
};

const tFailingCopyCase kFailingCopyCases[] = {
    {"TheSecondOfTwoFieldsFails",
     {"CITY", "NAME"},
     {"ORDERS"},
     {"ID", "CITY", "REGION_ID", "DELIVERY_ADDRESS_LINE"},
     {{kOrders, {"ORDER_NO", "NAME", "NAME0"}}},
     {"38861:CITY:CUSTOMER:ORDERS", "38862:CITY:CUSTOMER"}},
    {"OneFieldItsSecondTargetFails",
     {"NAME"},
     {"ORDERS", "PRODUCT"},
     kAllCustomerFields,
     {{kOrders, {"ORDER_NO", "NAME", "NAME0"}}, {kProduct, {"CODE"}}},
     {"38861:NAME:CUSTOMER:PRODUCT", "38862:NAME:CUSTOMER"}},
};

void PrintTo(const tFailingCopyCase& run, std::ostream* out) {
  *out << run.name;
}

class FailingCopyTest : public CopyFieldDialogTest, public ::testing::WithParamInterface<tFailingCopyCase> {};

TEST_P(FailingCopyTest, DeleteAfterCopyKeepsEveryFieldOfWhichACopyFailed) {
  const tFailingCopyCase& run = GetParam();
  NextIdentifier(ID_FLD, kIdentifierKeyLimit);  // one identifier left
  tCopyFieldDialog& shown = Open();
  select_lines(shown.GetFieldList(), run.fields);
  select_lines(shown.GetEntityList(), run.targets);
  Tick(shown.GetDeleteBox(), true);
  click(shown.GetOk());
  EXPECT_TRUE(shown.HasCopied()) << "one copy was made";
  EXPECT_EQ(FieldNames(kCustomer), run.sourceAfter);
  for (const auto& [entity, names] : run.targetsAfter) EXPECT_EQ(FieldNames(entity), names) << entity;
  EXPECT_EQ(agent->reports, run.reports);
  ASSERT_EQ(boxes.Shown().size(), 1u) << "the descriptors' own warning";
  EXPECT_NE(boxes.Shown()[0].text.find("dentifier"), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_NE(std::find(view->calls.begin(), view->calls.end(), "ShowMessages"), view->calls.end());
}

INSTANTIATE_TEST_SUITE_P(Runs, FailingCopyTest, ::testing::ValuesIn(kFailingCopyCases),
                         [](const ::testing::TestParamInfo<tFailingCopyCase>& run) {
                           return std::string(run.param.name);
                         });

// A Visual FoxPro model: a free table takes field names of at most 10 characters (the FOXPRO
// rules), a table of the database container its own system's longer names.
class CopyFieldFreeTableTest : public DictionaryDialogTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
};

TEST_F(CopyFieldFreeTableTest, ALongNameGoingIntoAFreeTableIsCutToTheFoxProLimitBeforeItIsMadeFree) {
  const std::vector<std::string> names = Column(model_rows::kDbc, "NAME");
  const std::vector<std::string> ids = Column(model_rows::kDbc, "IDENTIFIER");
  const auto freeTables = std::find(names.begin(), names.end(), "FREE TABLES");
  ASSERT_NE(freeTables, names.end());
  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {401, "DELIVERY_ADDRESS_LINE", "", 0, 0, false, true, false, "", 0});
  AddEntity(102, "LOOSE");
  {
    tRef<tDescriptor> loose(model->GetEntityById(102));
    ASSERT_TRUE(
        put_field_text(loose.Get(), "I_DBC", ids[static_cast<size_t>(freeTables - names.begin())].c_str()));
    loose->Flush();
  }
  AddField(102, 1, {411, "DELIVERY_A", "", 0, 0, false, true, false, "", 0});
  AddEntity(103, "CONTAINED");
  tRef<tCopyFieldDialog> dialog(new tCopyFieldDialog(nullptr, model.Get(), 101));
  dialog->Show();
  select_lines(dialog->GetFieldList(), {"DELIVERY_ADDRESS_LINE"});
  select_lines(dialog->GetEntityList(), {"LOOSE", "CONTAINED"});
  click(dialog->GetOk());
  dialog->Kill();
  EXPECT_EQ(FieldNames(102), (std::vector<std::string>{"DELIVERY_A", "DELIVERY_0"}));
  EXPECT_EQ(FieldNames(103), (std::vector<std::string>{"DELIVERY_ADDRESS_LINE"}));
}

TEST_F(CopyFieldDialogTest, WithoutFieldsOrTargetsItWarnsAndStaysOpenAndCancelCopiesNothing) {
  const struct {
    std::vector<std::string> fields;
    std::vector<std::string> targets;
  } incomplete[] = {{{}, {}}, {{"NAME"}, {}}, {{}, {"ORDERS"}}};
  tCopyFieldDialog& shown = Open();
  for (const auto& choice : incomplete) {
    select_lines(shown.GetFieldList(), choice.fields);
    select_lines(shown.GetEntityList(), choice.targets);
    click(shown.GetOk());
  }
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>(3, "You must select fields to be copied and target entities"));
  EXPECT_TRUE(IsWindow(shown.GetHandle()));
  EXPECT_FALSE(shown.HasCopied());
  EXPECT_EQ(FieldNames(kOrders), (std::vector<std::string>{"ORDER_NO", "NAME"}));

  tModalScripts scripts({[](tDialog& running) {
    auto& copy = dynamic_cast<tCopyFieldDialog&>(running);
    select_lines(copy.GetFieldList(), {"NAME"});
    select_lines(copy.GetEntityList(), {"ORDERS"});
    running.SendClose();
  }});
  EXPECT_FALSE(run_copy_field_dialog(model.Get(), kCustomer));
  EXPECT_EQ(FieldNames(kOrders), (std::vector<std::string>{"ORDER_NO", "NAME"}));
}

TEST_F(CopyFieldDialogTest, TheModelAgentsSeamRunsTheDialogModally) {
  install_dictionary_dialogs();
  ASSERT_NE(edit_dialogs().copyFields, nullptr);
  tModalScripts scripts({[](tDialog& running) {
    auto& copy = dynamic_cast<tCopyFieldDialog&>(running);
    select_lines(copy.GetFieldList(), {"CITY"});
    select_lines(copy.GetEntityList(), {"REGION", "PRODUCT"});
    click(copy.GetOk());
  }});
  EXPECT_TRUE(edit_dialogs().copyFields->Run(model.Get(), kCustomer));
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Copy Fields");
  EXPECT_EQ(FieldNames(kRegion), (std::vector<std::string>{"REGION_ID", "CITY"}));
  EXPECT_EQ(FieldNames(kProduct), (std::vector<std::string>{"CODE", "CITY"}));
  edit_dialogs().copyFields = nullptr;
}

TEST_F(CopyFieldDialogTest, TheGrabShowsBothListsAndEveryControlFits) {
  tCopyFieldDialog& shown = Open();
  select_lines(shown.GetFieldList(), {"CITY", "NAME"});
  select_lines(shown.GetEntityList(), {"ORDERS"});
  Tick(shown.GetDeleteBox(), true);
  const QImage grab = grab_dialog(shown, "copy_fields");
  ASSERT_FALSE(grab.isNull());
  EXPECT_GT(drawn_share(grab), 0.05);
  const tRect area = shown.DialogUnitsToArea(0, 0, 384, 150);
  EXPECT_NEAR(grab.width(), area.width, 24);
  EXPECT_EQ(layout_problems(shown), std::vector<std::string>{});
}

}  // namespace

}  // namespace copy_field_dialog_test
