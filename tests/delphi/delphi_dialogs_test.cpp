// The Data Modules dialog and its names dialog driven offscreen: the dependent names following
// the child object name, the checks of "&OK", new modules with the proposed type and default
// class, the type switch, Inherit From stored into the module that was selected while it was
// typed, delete and rename, copy through the names dialog, the project settings saved by
// "&Close" only, the database names, the module choice of the generation, the command that
// opens the dialog, and grabs of both dialogs.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "delphi/dialog/delphi_modules_dialog.h"
#include "delphi/dialog/delphi_modules_names_dialog.h"
#include "delphi/form_file.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/select_dialog.h"
#include "model/globals.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace delphi_dialogs_test {
namespace {

using model_dialogs_test::click;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::is_checked;
using model_dialogs_test::is_enabled;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

std::string text_of(tWindow* control) {
  return control->GetText().Str();
}

// Types into an edit line as a user does: the text, marked as changed by the user.
void user_types(tEdit* line, const std::string& text) {
  line->SetText(text.c_str());
  SendMessageA(line->GetHandle(), EM_SETMODIFY, TRUE, 0);
  pump();
}

class DelphiDialogsTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    view.reset();
    tDelphiTest::TearDown();
  }

  tDelphiModulesDialog& Open() {
    dialog.Reset(new tDelphiModulesDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  // The names dialog that the next modal run shows gets these names typed and "&OK" clicked
  // (type: 0 or 1 clicks that radio button, -1 leaves it).
  static tModalScripts::tScript Names(const tModuleNames& names, int32_t type = -1) {
    return [names, type](tDialog& shown) {
      auto& dialogShown = static_cast<tDelphiModulesNamesDialog&>(shown);
      dialogShown.GetChildNameLine()->SetText(names.name.c_str());
      dialogShown.GetChildUnitLine()->SetText(names.unit.c_str());
      dialogShown.GetParentNameLine()->SetText(names.parentName.c_str());
      dialogShown.GetParentUnitLine()->SetText(names.parentUnit.c_str());
      if (type == 0) click(dialogShown.GetDataModuleButton());
      if (type == 1) click(dialogShown.GetFormButton());
      dialogShown.OnOk(nullptr, 0);
    };
  }
  std::vector<std::string> Names() { return lines_of(dialog->GetModuleList()); }
  std::vector<std::string> ModuleNamesInTable() {
    std::vector<std::string> names;
    tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
    for (int32_t record = modules->First(); record > 0; record = modules->Skip(record, 1)) {
      tRef<tDelphiModuleDescr> module(static_cast<tDelphiModuleDescr*>(modules->GetItem(record)));
      names.emplace_back(tString(tString(module->GetName()).Trim()).Str());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  int32_t Selected() { return dialog->GetModuleList()->GetSelection(); }
  // The control of the button caption is enabled.
  bool Enabled(const char* caption) {
    tPushButton* button = dialog->GetButton(caption);
    EXPECT_NE(button, nullptr) << caption;
    return button != nullptr && is_enabled(button);
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiModulesDialog> dialog;
};

TEST_F(DelphiDialogsTest, TheDependentNamesFollowTheChildNameUntilTypedByHand) {
  tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
  tRef<tDelphiModulesNamesDialog> names(
      new tDelphiModulesNamesDialog(nullptr, 0, modules.Get(), 0, false, "", "", "", ""));
  names->Show();
  pump();
  // Leaving the child name after typing posts the change to the dialog.
  const auto leave = [&](const std::string& typed) {
    names->GetChildNameLine()->SetFocus();
    pump();
    user_types(names->GetChildNameLine(), typed);
    names->GetChildUnitLine()->SetFocus();
    pump();
  };
  leave("Orders");
  EXPECT_EQ(text_of(names->GetChildUnitLine()), "Orders");
  EXPECT_EQ(text_of(names->GetParentNameLine()), "P_Orders");
  EXPECT_EQ(text_of(names->GetParentUnitLine()), "P_Orders");
  leave("Invoices");
  EXPECT_EQ(text_of(names->GetChildUnitLine()), "Invoices");
  EXPECT_EQ(text_of(names->GetParentNameLine()), "P_Invoices");
  EXPECT_EQ(text_of(names->GetParentUnitLine()), "P_Invoices");
  // A name typed by hand stays.
  names->GetParentUnitLine()->SetText("UInvoicesBase");
  leave("Items");
  EXPECT_EQ(text_of(names->GetChildUnitLine()), "Items");
  EXPECT_EQ(text_of(names->GetParentNameLine()), "P_Items");
  EXPECT_EQ(text_of(names->GetParentUnitLine()), "UInvoicesBase");
  EXPECT_EQ(std::string(tDelphiModulesNamesDialog::ParentName("X").Str()), "P_X");
  names->Kill();
}

TEST_F(DelphiDialogsTest, OkChecksTheNamesInOrder) {
  const int32_t shop = AddModule(Shop());
  const int32_t shopRecord = [&] {
    tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
    return modules->FindName("dmShop");
  }();
  ASSERT_GT(shopRecord, 0);
  (void)shop;
  struct tCase {
    const char* what;
    int32_t ownRecord;  // -1: the existing module's record
    tModuleNames names;
    const char* warning;  // "" accepted
  };
  const std::vector<tCase> cases = {
      {"a new name", 0, {"dmNew", "UNew", "P_dmNew", "P_UNew"}, ""},
      {"no child name", 0, {"", "UNew", "P_dmNew", "P_UNew"}, "Not a valid Module name"},
      {"an existing name for a new module",
       0,
       {"DMSHOP", "UNew", "P_dmNew", "P_UNew"},
       "A Module with this name already exists"},
      {"a module's own name in another case", -1, {" DMShop ", "UShop", "dmShopBase", "UShopBase"}, ""},
      {"no child unit", 0, {"dmNew", "", "P_dmNew", "P_UNew"}, "Not a valid Unit name"},
      {"no parent name", 0, {"dmNew", "UNew", "", "P_UNew"}, "Not a valid parent Module name"},
      {"no parent unit", 0, {"dmNew", "UNew", "P_dmNew", ""}, "Not a valid Unit name"},
      {"names of blanks", 0, {" ", " ", " ", " "}, ""},
      {"the unit as the parent unit",
       0,
       {"dmNew", "UNew", "P_dmNew", "unew"},
       "The Unit and the parent Unit of a Module must have different names"},
      {"another module's parent unit",
       0,
       {"dmNew", "UShopBase", "P_dmNew", "P_UNew"},
       "A Module already uses a Unit of this name"},
      {"another module's unit as the parent unit",
       0,
       {"dmNew", "UNew", "P_dmNew", " ushop "},
       "A Module already uses a Unit of this name"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    view->boxes.clear();
    tRef<tDelphiModulesDescr> modules(new tDelphiModulesDescr(model.Get()));
    tRef<tDelphiModulesNamesDialog> names(new tDelphiModulesNamesDialog(
        nullptr, test.ownRecord < 0 ? shopRecord : test.ownRecord, modules.Get(), 1, true, "", "", "", ""));
    tModalScripts scripts({Names(test.names)});
    const int32_t result = names->Execute(false);
    EXPECT_EQ(result != 0, std::string(test.warning).empty());
    EXPECT_EQ(view->boxes, std::string(test.warning).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{test.warning});
    if (result != 0) {
      tString name, parentName, unit, parentUnit;
      int32_t type = 0;
      names->GetNames(name, parentName, unit, parentUnit, type);
      EXPECT_STREQ(name.Str(), test.names.name.c_str());
      EXPECT_STREQ(parentUnit.Str(), test.names.parentUnit.c_str());
      EXPECT_EQ(type, 1) << "the fixed type as given";
    }
    EXPECT_FALSE(is_enabled(names->GetFormButton()));
    EXPECT_FALSE(is_enabled(names->GetDataModuleButton()));
    names->Kill();
  }
}

TEST_F(DelphiDialogsTest, AModelWithoutModulesEnablesOnlyTheModuleFreeControls) {
  Open();
  EXPECT_TRUE(Names().empty());
  for (const char* caption :
       {"Delete", "Rename...", "Copy...", "View .pas...", "View .dfm...", "Generate Files", "Components..."})
    EXPECT_FALSE(Enabled(caption)) << caption;
  for (const char* caption : {"New...", "...", "&Close"}) EXPECT_TRUE(Enabled(caption)) << caption;
  EXPECT_TRUE(is_enabled(dialog->GetDatabaseBox()));
  EXPECT_TRUE(is_enabled(dialog->GetProjectLine()));
  EXPECT_FALSE(is_enabled(dialog->GetInheritBox()));
  EXPECT_FALSE(is_enabled(dialog->GetTypeButton(0)));
  EXPECT_EQ(text_of(dialog->GetInheritBox()), "");
}

TEST_F(DelphiDialogsTest, NewProposesTheSettingsTypeAndTakesItsDefaultClass) {
  model->PutSetting("D_MF", "F");
  model->PutSetting("D_I_FORM", "TMyForm");
  model->PutSetting("D_I_MODULE", "TMyModule");
  Open();
  bool proposedForm = false;
  tModalScripts scripts({[&](tDialog& shown) {
                           proposedForm =
                               is_checked(static_cast<tDelphiModulesNamesDialog&>(shown).GetFormButton());
                           Names({"fmOrders", "UOrders", "P_fmOrders", "P_UOrders"})(shown);
                         },
                         Names({"dmCustomers", "UCustomers", "P_dmCustomers", "P_UCustomers"}, 0)});
  click(dialog->GetButton("New..."));
  EXPECT_TRUE(proposedForm);
  click(dialog->GetButton("New..."));
  EXPECT_EQ(Names(), (std::vector<std::string>{"fmOrders", "dmCustomers"}));
  EXPECT_EQ(Selected(), 2) << "the new item is selected";
  const int32_t form = dialog->GetModuleIds().Get(0);
  const int32_t dataModule = dialog->GetModuleIds().Get(1);
  EXPECT_EQ(ModuleText(form, "TYPE"), "1");
  EXPECT_EQ(ModuleText(form, "INHERIT_MF"), "TMyForm");
  EXPECT_EQ(ModuleText(form, "P_UNIT"), "P_UOrders");
  EXPECT_EQ(ModuleText(dataModule, "TYPE"), "0");
  EXPECT_EQ(ModuleText(dataModule, "INHERIT_MF"), "TMyModule");
  EXPECT_TRUE(is_checked(dialog->GetTypeButton(0)));
  EXPECT_EQ(text_of(dialog->GetInheritBox()), "TMyModule");
  for (const char* caption : {"Delete", "Rename...", "Copy...", "View .pas...", "Generate Files"})
    EXPECT_TRUE(Enabled(caption)) << caption;
}

TEST_F(DelphiDialogsTest, SwitchingTheTypeReplacesTheClassAndOffersTheTypesChoices) {
  const int32_t shop = AddModule(Shop());
  PutModule(shop, "INHERIT_MF", "TChosenModule");
  Open();
  ASSERT_EQ(Selected(), 1);
  EXPECT_EQ(text_of(dialog->GetInheritBox()), "TChosenModule");
  EXPECT_EQ(lines_of(dialog->GetInheritBox()), (std::vector<std::string>{"TDataModule"}));
  // The type it has already: nothing changes.
  click(dialog->GetTypeButton(0));
  EXPECT_EQ(ModuleText(shop, "INHERIT_MF"), "TChosenModule");
  click(dialog->GetTypeButton(1));
  EXPECT_EQ(ModuleText(shop, "TYPE"), "1");
  EXPECT_EQ(ModuleText(shop, "INHERIT_MF"), "TForm");
  EXPECT_EQ(text_of(dialog->GetInheritBox()), "TForm");
  EXPECT_EQ(lines_of(dialog->GetInheritBox()), (std::vector<std::string>{"TForm"}));
}

TEST_F(DelphiDialogsTest, InheritFromGoesToTheModuleSelectedWhileItWasTyped) {
  const int32_t a = AddModule({"dmA", "UA", "P_dmA", "P_UA", 0});
  const int32_t b = AddModule({"dmB", "UB", "P_dmB", "P_UB", 0});
  Open();
  ASSERT_EQ(Names(), (std::vector<std::string>{"dmA", "dmB"}));
  select_line(dialog->GetModuleList(), 1);
  dialog->GetInheritBox()->GetEdit()->SetFocus();
  pump();
  dialog->GetInheritBox()->SetText("TTypedForA");
  // The user clicks module B: the list takes the focus, then its selection changes; the box's
  // text goes to A and B's class is shown.
  PutModule(b, "INHERIT_MF", "TClassOfB");
  dialog->GetModuleList()->SetFocus();
  select_line(dialog->GetModuleList(), 2);
  EXPECT_EQ(ModuleText(a, "INHERIT_MF"), "TTypedForA");
  EXPECT_EQ(ModuleText(b, "INHERIT_MF"), "TClassOfB");
  EXPECT_EQ(text_of(dialog->GetInheritBox()), "TClassOfB");
}

TEST_F(DelphiDialogsTest, DeleteAsksAndSelectsTheNextOrTheNewLast) {
  AddModule({"dmA", "UA", "P_dmA", "P_UA", 0});
  AddModule({"dmB", "UB", "P_dmB", "P_UB", 0});
  AddModule({"dmC", "UC", "P_dmC", "P_UC", 0});
  Open();
  select_line(dialog->GetModuleList(), 2);
  view->answers.push_back(7);  // No
  click(dialog->GetButton("Delete"));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Module dmB ?"}));
  EXPECT_EQ(Names().size(), 3u);
  click(dialog->GetButton("Delete"));  // the default: Yes
  EXPECT_EQ(Names(), (std::vector<std::string>{"dmA", "dmC"}));
  EXPECT_EQ(Selected(), 2) << "the item now at the same position";
  click(dialog->GetButton("Delete"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"dmA"}));
  EXPECT_EQ(Selected(), 1) << "the new last";
  click(dialog->GetButton("Delete"));
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(Enabled("Delete"));
  EXPECT_TRUE(ModuleNamesInTable().empty());
  EXPECT_EQ(dialog->GetModuleIds().Count(), 0);
}

TEST_F(DelphiDialogsTest, RenameWritesOnlyWhatChangedAndKeepsTheType) {
  const int32_t shop = AddModule(Shop());
  Open();
  bool typeFixed = false;
  tModalScripts scripts({[&](tDialog& shown) {
                           auto& names = static_cast<tDelphiModulesNamesDialog&>(shown);
                           typeFixed = !is_enabled(names.GetFormButton());
                           EXPECT_EQ(text_of(names.GetChildNameLine()), "dmShop");
                           EXPECT_EQ(text_of(names.GetParentUnitLine()), "UShopBase");
                           Names({"dmShop", "UShop2", "dmShopBase", "UShopBase2"})(shown);
                         },
                         Names({"dmStore", "UShop2", "dmShopBase", "UShopBase2"})});
  click(dialog->GetButton("Rename..."));
  EXPECT_TRUE(typeFixed);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dmShop"}));
  EXPECT_EQ(ModuleText(shop, "UNIT"), "UShop2");
  EXPECT_EQ(ModuleText(shop, "P_UNIT"), "UShopBase2");
  EXPECT_EQ(ModuleText(shop, "NAME"), "dmShop");
  click(dialog->GetButton("Rename..."));
  EXPECT_EQ(Names(), (std::vector<std::string>{"dmStore"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(ModuleText(shop, "NAME"), "dmStore");
  EXPECT_EQ(ModuleText(shop, "TYPE"), "0");
}

TEST_F(DelphiDialogsTest, CopyAsksForNewNamesAndSelectsTheCopy) {
  const int32_t shop = AddModule(Shop());
  AddEntity(101, "CUSTOMER");
  AddEntry(shop, "CUSTOMER", 101, false);
  Open();
  bool ownNameRefused = false;
  tModalScripts scripts({[&](tDialog& shown) {
    auto& names = static_cast<tDelphiModulesNamesDialog&>(shown);
    EXPECT_EQ(text_of(names.GetChildNameLine()), "dmShop");
    names.OnOk(nullptr, 0);  // the source's own name
    ownNameRefused = view->boxes == std::vector<std::string>{"A Module with this name already exists"};
    Names({"dmShop2", "UShop2", "dmShop2Base", "UShop2Base"}, 1)(shown);
  }});
  click(dialog->GetButton("Copy..."));
  EXPECT_TRUE(ownNameRefused);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dmShop", "dmShop2"}));
  EXPECT_EQ(Selected(), 2);
  const int32_t copy = dialog->GetModuleIds().Get(1);
  EXPECT_EQ(ModuleText(copy, "TYPE"), "1");
  EXPECT_TRUE(is_checked(dialog->GetTypeButton(1)));
  tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), copy));
  EXPECT_NE(entries->First(), -1) << "the entry was copied";
}

TEST_F(DelphiDialogsTest, CloseSavesTheProjectSettingsAndEscapeDoesNot) {
  // The program folder's list of database names.
  ASSERT_NE(program_globals(), nullptr);
  {
    std::ofstream names(dataFolder + "/" + kDelphiDatabasesFile);
    names << "DBDEMOS\nIBLOCAL\n";
  }
  model->PutSetting("DELPH_PROJ", "/old/Project1.dpr");
  Open();
  EXPECT_EQ(lines_of(dialog->GetDatabaseBox()), (std::vector<std::string>{"DBDEMOS", "IBLOCAL"}));
  EXPECT_EQ(text_of(dialog->GetProjectLine()), "/old/Project1.dpr");
  dialog->GetProjectLine()->SetText("/new/Shop.dpr");
  dialog->GetDatabaseBox()->SetText("IBLOCAL");
  {
    tModalScripts scripts({[&](tDialog& shown) { SendMessageA(shown.GetHandle(), WM_CLOSE, 0, 0); }});
    dialog->Hide();
    EXPECT_EQ(dialog->Execute(false), 0);
  }
  EXPECT_EQ(std::string(model->GetSetting("DELPH_PROJ").Str()), "/old/Project1.dpr");
  dialog->Kill();
  Open();
  dialog->GetProjectLine()->SetText("/new/Shop.dpr");
  dialog->GetDatabaseBox()->SetText("IBLOCAL");
  {
    tModalScripts scripts({[&](tDialog&) { click(dialog->GetButton("&Close")); }});
    dialog->Hide();
    EXPECT_EQ(dialog->Execute(false), 1);
  }
  EXPECT_EQ(std::string(model->GetSetting("DELPH_PROJ").Str()), "/new/Shop.dpr");
  EXPECT_EQ(std::string(model->GetSetting("DELPHI_DB").Str()), "IBLOCAL");
}

TEST_F(DelphiDialogsTest, ViewNeedsAProjectFolderAndAUnitNameThatNamesNoOtherFolder) {
  const int32_t shop = AddModule(Shop());
  Open();
  click(dialog->GetButton("View .pas..."));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Directory  is invalid"}));
  view->boxes.clear();
  dialog->GetProjectLine()->SetText((Folder() + "Shop.dpr").c_str());
  PutModule(shop, "P_UNIT", "../UShopBase");
  click(dialog->GetButton("View .dfm..."));
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Not a valid Unit name"}));
  EXPECT_EQ(std::string(model->GetSetting("DELPH_PROJ").Str()), Folder() + "Shop.dpr")
      << "the project settings are kept before the file opens";
}

TEST_F(DelphiDialogsTest, BrowseShowsThePickedProjectAndSavesNothing) {
  model->PutSetting("DELPH_PROJ", "/old/Project1.dpr");
  Open();
  win32_install_script({{"GetOpenFileName", 1, "", {"/work/Shop.dpr"}, {1}}, {"GetOpenFileName", 0, "", {}}});
  click(dialog->GetButton("..."));
  EXPECT_EQ(text_of(dialog->GetProjectLine()), "/work/Shop.dpr");
  click(dialog->GetButton("..."));  // cancelled
  EXPECT_EQ(text_of(dialog->GetProjectLine()), "/work/Shop.dpr");
  const auto exchanges = win32_exchanges();
  win32_remove_script();
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].caption, "Browse");
  EXPECT_FALSE(exchanges[0].mismatch);
  EXPECT_EQ(std::string(model->GetSetting("DELPH_PROJ").Str()), "/old/Project1.dpr");
}

// The double click generates the module through the dialog: the shipped templates' form files
// become binary forms through the dialog's own conversion, and the project keeps the settings.
TEST_F(DelphiDialogsTest, ADoubleClickGeneratesTheModuleWithBinaryForms) {
  const int32_t customer = AddEntity(101, "CUSTOMER");
  AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
  AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
  const int32_t shop = AddModule(Shop());
  AddEntry(shop, "CUSTOMER", 101, false);
  Open();
  dialog->GetProjectLine()->SetText((Folder() + "Shop.dpr").c_str());
  model_dialogs_test::double_click_line(dialog->GetModuleList(), 1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(view->messages, std::vector<std::string>{}) << "no conversion message";
  for (const std::string form : {"UShopBase", "UShop"}) {
    SCOPED_TRACE(form);
    const std::string bytes = Read(Out(form + ".dfm"));
    EXPECT_EQ(bytes.substr(0, 4), "TPF0");
    std::string back;
    ASSERT_TRUE(read_binary_form_text(Out(form + ".dfm").c_str(), back));
    tFormObject fromBinary, fromText;
    tFormError error;
    ASSERT_TRUE(parse_text_form(back, fromBinary, error));
    const std::string textForm = Read(Out(form + ".dff"));
    ASSERT_TRUE(parse_text_form(textForm, fromText, error)) << textForm;
    EXPECT_EQ(fromBinary, fromText);
  }
  EXPECT_FALSE(Read(Out("UShopBase.pas")).empty());
  EXPECT_EQ(std::string(model->GetSetting("DELPH_PROJ").Str()), Folder() + "Shop.dpr");
}

// "Generate Files" through the dialog: the choice lists the dialog's modules (a new one at the
// end of the list), "&Select All" keeps the choice open, "&OK" generates every chosen module and
// keeps the choice in GENERATE.
TEST_F(DelphiDialogsTest, GenerateFilesRunsTheChoiceOverTheListAndGeneratesTheChosen) {
  const int32_t a = AddModule({"dmA", "UA", "dmABase", "UABase", 0});
  Open();
  dialog->GetProjectLine()->SetText((Folder() + "Shop.dpr").c_str());
  std::vector<std::string> offered;
  tModalScripts scripts({Names({"aaNew", "UNew", "aaNewBase", "UNewBase"}, 0),
                         [&](tDialog& choice) {
                           auto& select = static_cast<tSelectDialog&>(choice);
                           for (int32_t line = 1; line <= select.GetItemCount(); ++line)
                             offered.emplace_back(select.GetItemText(line).Str());
                           click(select.GetButton(3));  // "&Select All"
                         },
                         [&](tDialog& choice) { click(static_cast<tSelectDialog&>(choice).GetButton(1)); }});
  click(dialog->GetButton("New..."));
  ASSERT_EQ(Names(), (std::vector<std::string>{"dmA", "aaNew"}));
  click(dialog->GetButton("Generate Files"));
  EXPECT_EQ(offered, (std::vector<std::string>{"aaNew", "dmA"})) << "shown sorted";
  EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  for (const char* file : {"UABase.pas", "UA.pas", "UNewBase.pas", "UNew.pas", "UABase.dfm", "UNewBase.dfm"})
    EXPECT_EQ(Read(Out(file)).empty(), false) << file;
  EXPECT_EQ(ModuleText(a, "GENERATE"), "T");
  EXPECT_EQ(ModuleText(dialog->GetModuleIds().Get(1), "GENERATE"), "T");
}

TEST_F(DelphiDialogsTest, TheModuleChoiceShowsNamesSortedAndHandsTheSelectionBack) {
  Open();
  std::vector<tDelphiModuleChoiceItem> items = {
      {"dmOrders", 11, true}, {"dmCustomers", 12, false}, {"dmArticles", 13, true}};
  std::vector<std::string> shown;
  std::string caption;
  tModalScripts scripts({[&](tDialog& choice) {
    auto& select = static_cast<tSelectDialog&>(choice);
    caption = text_of(&choice);
    for (int32_t line = 1; line <= select.GetItemCount(); ++line)
      shown.push_back((select.IsSelected(line) ? "+" : "-") + std::string(select.GetItemText(line).Str()));
    select.SetSelected(1, false);  // dmArticles
    select.SetSelected(2, true);   // dmCustomers
    click(select.GetButton(1));
  }});
  EXPECT_EQ(dialog->RunModuleChoice(items), kChoiceOk);
  EXPECT_EQ(caption, "Select Modules to generate");
  EXPECT_EQ(shown, (std::vector<std::string>{"+dmArticles", "-dmCustomers", "+dmOrders"}));
  EXPECT_TRUE(items[0].selected);
  EXPECT_TRUE(items[1].selected);
  EXPECT_FALSE(items[2].selected);
}

TEST_F(DelphiDialogsTest, GrabsOfBothDialogs) {
  const int32_t shop = AddModule(Shop());
  AddModule({"fmOrders", "UOrders", "P_fmOrders", "P_UOrders", 1});
  PutModule(shop, "INHERIT_MF", "TDataModule");
  model->PutSetting("DELPH_PROJ", "/home/user/projects/Shop.dpr");
  model->PutSetting("DELPHI_DB", "DBDEMOS");
  Open();
  const QImage modules = grab_dialog(*dialog, "delphi_data_modules");
  EXPECT_GT(drawn_share(modules), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  EXPECT_EQ(text_of(dialog.Get()), "Data Modules");

  tRef<tDelphiModulesDescr> descr(new tDelphiModulesDescr(model.Get()));
  tRef<tDelphiModulesNamesDialog> names(new tDelphiModulesNamesDialog(
      nullptr, 0, descr.Get(), 1, false, "fmInvoices", "P_fmInvoices", "fmInvoices", "P_fmInvoices"));
  const QImage namesGrab = grab_dialog(*names, "delphi_module_names");
  EXPECT_GT(drawn_share(namesGrab), 0.02);
  EXPECT_EQ(layout_problems(*names), std::vector<std::string>{});
  EXPECT_EQ(text_of(names.Get()), "Set Objects and Units Names");
  EXPECT_TRUE(is_checked(names->GetFormButton()));
  names->Kill();
}

}  // namespace
}  // namespace delphi_dialogs_test
}  // namespace delphi_test
