// The change of a domain carried into its fields, offscreen over a model whose fields use the
// domain AMOUNT: the list with each field's value (lengths, rule titles, Yes and No), the
// migrated foreign key left out of an attribute its ancestor always gives it, "Select Same
// Value", OK writing the new value into the chosen fields only, Cancel and an empty choice
// writing nothing, type mode (everything chosen, nothing written), the texts of coded and
// unknown columns, and the grabs of both modes.

#include "dialogs/modify_domain_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/objects/domain_descr.h"
#include "gui/button.h"
#include "tests/dialogs/dictionary_dialog_fixture.h"

namespace modify_domain_dialog_test {

namespace {

using namespace dictionary_dialogs_test;

constexpr int32_t kOrders = 101;
constexpr int32_t kItems = 102;
constexpr int32_t kProduct = 103;

enum { kSelectAll = 0, kSelectSame = 1, kUnselectAll = 2, kInvert = 3 };

// ORDERS (ORDER_NO, TOTAL and TAX of AMOUNT, TAX 12 long), ITEMS (PRICE of AMOUNT, and PRICE_ID
// migrated from PRODUCT's key PRICE_ID, also of AMOUNT). AMOUNT is DECIMAL 10,2 with the rule
// "Positive", which TOTAL and PRICE keep; TAX and the keys have none.
class ModifyDomainDialogTest : public DictionaryDialogTest {
 protected:
  void SetUp() override {
    DictionaryDialogTest::SetUp();
    if (HasFatalFailure()) return;
    positive =
        AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}, {"TITLE", "Positive"}, {"CODE", "> 0"}});
    belowMillion = AddObject(model->GetRulesDescr(), {{"NAME", "R_MILLION"}, {"CODE", "< 1000000"}});
    amount = AddObject(model->GetDomainsDescr(), {{"D_NAME", "AMOUNT"}, {"CATEGORY", "1"}});
    {
      tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(amount)));
      ASSERT_TRUE(domain);
      ASSERT_TRUE(domain->CopyTypeFrom(kDecimal));
      for (const auto& [column, value] :
           std::vector<std::pair<const char*, std::string>>{{"LEN", "10"},
                                                            {"DEC", "2"},
                                                            {"NULL", "T"},
                                                            {"PROPAGATE", "T"},
                                                            {"I_RULE", std::to_string(positive)}})
        ASSERT_TRUE(put_field_text(domain.Get(), column, value.c_str())) << column;
      domain->Flush();
    }
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {401, "ORDER_NO", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {402, "TOTAL", "AMOUNT", 10, 2, false, true, false, "", amount});
    AddField(kOrders, 3, {403, "TAX", "AMOUNT", 12, 2, false, false, false, "", amount});
    AddEntity(kItems, "ITEMS");
    AddField(kItems, 1, {411, "PRICE", "AMOUNT", 10, 2, false, true, false, "", amount});
    AddField(kItems, 2, {412, "PRICE_ID", "AMOUNT", 10, 2, false, true, false, "", amount});
    AddEntity(kProduct, "PRODUCT");
    AddField(kProduct, 1, {421, "PRICE_ID", "AMOUNT", 10, 2, true, false, false, "", amount});
    AddRelation(301, kProduct, kItems, '1', {{412, 421}}, {{"NAME", "FK_ITEMS_PRODUCT"}});
    // A field takes its domain's length and rule; the designer then changed TAX's and the keys'.
    Put(403, "LEN", "12");
    for (const int32_t field : {403, 421}) Put(field, "I_RULE", "0");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    DictionaryDialogTest::TearDown();
  }

  void Put(int32_t fieldId, const char* column, const std::string& value) {
    tRef<tDescriptor> field(model->GetFieldById(fieldId));
    ASSERT_TRUE(field) << fieldId;
    ASSERT_TRUE(put_field_text(field.Get(), column, value.c_str())) << column;
    field->Flush();
  }
  std::string Get(int32_t fieldId, const char* column) {
    tRef<tDescriptor> field(model->GetFieldById(fieldId));
    return field ? std::string(tString(field_text(field.Get(), column)).Str()) : "?";
  }

  tModifyDomainDialog& Open(const char* attribute, const std::string& newValue, bool typeMode, bool numeric) {
    tRef<tDescriptor> domain(model->GetDomainById(amount));
    tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(amount));
    dialog.Reset(new tModifyDomainDialog(nullptr, model.Get(), domain.Get(), attribute, newValue.c_str(),
                                         fields.Get(), typeMode, numeric));
    dialog->Show();
    pump();
    return *dialog;
  }
  static std::string Text(tWindow* window) { return window->GetText().Str(); }

  int32_t positive = 0;
  int32_t belowMillion = 0;
  int32_t amount = 0;
  tRef<tModifyDomainDialog> dialog;
};

TEST_F(ModifyDomainDialogTest, ALengthIsCarriedIntoTheChosenFieldsAndTheForeignKeyFollowsItsKey) {
  tModifyDomainDialog& shown = Open("LEN", " 14 ", false, true);
  EXPECT_EQ(Text(&shown), "Modify Domain Attribute");
  EXPECT_EQ(shown.GetHelpContext(), 620);
  EXPECT_EQ(Text(shown.GetAttributeText()), "Length");
  EXPECT_EQ(Text(shown.GetCurrentText()), "10");
  EXPECT_EQ(Text(shown.GetNewText()), "14");
  // ITEMS.PRICE_ID takes its length from PRODUCT.PRICE_ID always: it is no choice here.
  EXPECT_EQ(lines_of(shown.GetList()), (std::vector<std::string>{"ORDERS.TOTAL\t10", "ORDERS.TAX\t12",
                                                                 "ITEMS.PRICE\t10", "PRODUCT.PRICE_ID\t10"}));
  EXPECT_TRUE(selected_lines(shown.GetList()).empty());
  click(shown.GetSelectButton(kSelectSame));
  EXPECT_EQ(selected_lines(shown.GetList()),
            (std::vector<std::string>{"ORDERS.TOTAL\t10", "ITEMS.PRICE\t10", "PRODUCT.PRICE_ID\t10"}));
  click(shown.GetOk());
  EXPECT_EQ(shown.GetResult(), 1);
  const std::pair<int32_t, const char*> lengths[] = {
      {402, "14"}, {403, "12"}, {411, "14"}, {421, "14"}, {412, "14"}};
  for (const auto& [field, length] : lengths) EXPECT_EQ(Get(field, "LEN"), length) << field;
}

TEST_F(ModifyDomainDialogTest, TheSelectionButtonsAndOkWriteOnlyTheChosenFields) {
  tModifyDomainDialog& shown = Open("LEN", "14", false, true);
  click(shown.GetSelectButton(kSelectAll));
  EXPECT_EQ(selected_lines(shown.GetList()).size(), 4u);
  click(shown.GetSelectButton(kUnselectAll));
  EXPECT_TRUE(selected_lines(shown.GetList()).empty());
  select_lines(shown.GetList(), {"ORDERS.TAX\t12"});
  click(shown.GetSelectButton(kInvert));
  select_lines(shown.GetList(), {"ORDERS.TAX\t12", "ITEMS.PRICE\t10"});
  click(shown.GetOk());
  const std::pair<int32_t, const char*> lengths[] = {
      {402, "10"}, {403, "14"}, {411, "14"}, {421, "10"}, {412, "10"}};
  for (const auto& [field, length] : lengths) EXPECT_EQ(Get(field, "LEN"), length) << field;
}

TEST_F(ModifyDomainDialogTest, OkWithNothingChosenAndCancelWriteNothing) {
  tModifyDomainDialog& shown = Open("LEN", "14", false, true);
  click(shown.GetOk());
  EXPECT_EQ(shown.GetResult(), 1);
  tModalScripts scripts({[](tDialog& running) {
    auto& change = dynamic_cast<tModifyDomainDialog&>(running);
    click(change.GetSelectButton(kSelectAll));
    running.SendClose();
  }});
  tRef<tDescriptor> domain(model->GetDomainById(amount));
  tRef<tEntityFieldsDescr> fields(model->NewDomainFieldsDescr(amount));
  tRef<tModifyDomainDialog> cancelled(
      new tModifyDomainDialog(nullptr, model.Get(), domain.Get(), "LEN", "14", fields.Get(), false, true));
  EXPECT_EQ(cancelled->Execute(false), 0);
  cancelled->Kill();
  for (const int32_t field : {402, 411, 412, 421}) EXPECT_EQ(Get(field, "LEN"), "10") << field;
  EXPECT_EQ(Get(403, "LEN"), "12");
}

// The values as the list and the value boxes show them: rule titles (the name of one without
// a title), Yes and No for a logical attribute.
TEST_F(ModifyDomainDialogTest, RulesShowTheirTitlesAndLogicalAttributesYesOrNo) {
  {
    tModifyDomainDialog& shown = Open("I_RULE", std::to_string(belowMillion), false, true);
    EXPECT_EQ(Text(shown.GetAttributeText()), "Rule");
    EXPECT_EQ(Text(shown.GetCurrentText()), "Positive");
    EXPECT_EQ(Text(shown.GetNewText()), "R_MILLION");
    // The rule is no key attribute: the migrated foreign key is listed as well.
    EXPECT_EQ(lines_of(shown.GetList()),
              (std::vector<std::string>{"ORDERS.TOTAL\tPositive", "ORDERS.TAX\t", "ITEMS.PRICE\tPositive",
                                        "ITEMS.PRICE_ID\t", "PRODUCT.PRICE_ID\t"}));
    click(shown.GetSelectButton(kSelectSame));
    click(shown.GetOk());
    EXPECT_EQ(Get(402, "I_RULE"), std::to_string(belowMillion));
    EXPECT_EQ(Get(411, "I_RULE"), std::to_string(belowMillion));
    EXPECT_EQ(Get(403, "I_RULE"), "0");
    dialog->Kill();
  }
  tModifyDomainDialog& shown = Open("NULL", "F", false, false);
  EXPECT_EQ(Text(shown.GetCurrentText()), "Yes");
  EXPECT_EQ(Text(shown.GetNewText()), "No");
  EXPECT_EQ(lines_of(shown.GetList()),
            (std::vector<std::string>{"ORDERS.TOTAL\tYes", "ORDERS.TAX\tNo", "ITEMS.PRICE\tYes",
                                      "ITEMS.PRICE_ID\tYes", "PRODUCT.PRICE_ID\tNo"}));
  click(shown.GetSelectButton(kSelectSame));
  click(shown.GetOk());
  EXPECT_EQ(Get(402, "NULL"), "F");
  EXPECT_EQ(Get(411, "NULL"), "F");
}

TEST_F(ModifyDomainDialogTest, CodedAndUnknownColumnsShowTheirLabelsOrTheValueItself) {
  tRef<tDescriptor> field(model->GetFieldById(402));
  tRef<tDescriptor> domain(model->GetDomainById(amount));
  const struct {
    tDescriptor* record;
    const char* attribute;
    const char* value;
    const char* shown;
  } cases[] = {
      {field.Get(), "TYPE", "N", "Numeric"},  {field.Get(), "TYPE", "L ", "Logical"},
      {field.Get(), "TYPE", "Q", "Q"},        {domain.Get(), "CATEGORY", "1", "Domain"},
      {field.Get(), "NO_SUCH_COL", "7", "7"}, {field.Get(), "I_DEFAULT", "0", ""},
      {field.Get(), "I_RULE", "99999", ""},   {domain.Get(), "EDIT_LEN", "T", "Yes"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(std::string(
                  tModifyDomainDialog::DisplayValue(model.Get(), row.record, row.attribute, row.value).Str()),
              row.shown)
        << row.attribute << "=" << row.value;
  EXPECT_EQ(std::string(tModifyDomainDialog::AttributeTitle(domain.Get(), "E_DEFAULT").Str()),
            "Default Value");
  EXPECT_EQ(std::string(tModifyDomainDialog::AttributeTitle(domain.Get(), "NO_SUCH_COL").Str()),
            "NO_SUCH_COL");
}

TEST_F(ModifyDomainDialogTest, TypeModeShowsEveryFieldChosenKeepsThemChosenAndWritesNothing) {
  tModifyDomainDialog& shown = Open("I_TYPE", std::to_string(kInt), true, false);
  EXPECT_EQ(Text(&shown), "Modify Domain Type");
  EXPECT_EQ(Text(shown.GetAttributeText()), "Type");
  EXPECT_EQ(Text(shown.GetCurrentText()), "DECIMAL(,)");
  EXPECT_EQ(Text(shown.GetNewText()), "INT");
  const std::vector<std::string> all = {"ORDERS.TOTAL\tDECIMAL(,)", "ORDERS.TAX\tDECIMAL(,)",
                                        "ITEMS.PRICE\tDECIMAL(,)", "ITEMS.PRICE_ID\tDECIMAL(,)",
                                        "PRODUCT.PRICE_ID\tDECIMAL(,)"};
  EXPECT_EQ(lines_of(shown.GetList()), all);
  EXPECT_EQ(selected_lines(shown.GetList()), all);
  for (int32_t button = kSelectAll; button <= kInvert; ++button)
    EXPECT_FALSE(is_enabled(shown.GetSelectButton(button))) << button;
  // A click on an item toggles it in the list; the dialog takes it back at once.
  tListBox* list = shown.GetList();
  list->SetItemSelected(2, false);
  list->SetCaretIndex(2);
  SendMessageA(shown.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
  EXPECT_EQ(selected_lines(list), all);
  click(shown.GetOk());
  EXPECT_EQ(shown.GetResult(), 1);
  for (const int32_t field : {402, 403, 411, 412, 421})
    EXPECT_EQ(Get(field, "I_TYPE"), std::to_string(kDecimal)) << field;
}

TEST_F(ModifyDomainDialogTest, TheGrabsOfBothModesShowTheValuesAndTheList) {
  const struct {
    const char* name;
    const char* attribute;
    std::string value;
    bool typeMode;
  } modes[] = {{"modify_domain_attribute", "I_RULE", std::to_string(belowMillion), false},
               {"modify_domain_type", "I_TYPE", std::to_string(kInt), true}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    tModifyDomainDialog& shown = Open(mode.attribute, mode.value, mode.typeMode, true);
    if (!mode.typeMode) click(shown.GetSelectButton(kSelectSame));
    const QImage grab = grab_dialog(shown, mode.name);
    ASSERT_FALSE(grab.isNull());
    EXPECT_GT(drawn_share(grab), 0.05);
    EXPECT_EQ(layout_problems(shown), std::vector<std::string>{});
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

}  // namespace

}  // namespace modify_domain_dialog_test
