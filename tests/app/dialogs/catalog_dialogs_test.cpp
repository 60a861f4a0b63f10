// The model list and the catalog dialog on a catalog in a scratch data folder: the refusals of
// "Add Model To Catalog" and "Save Model As" (a catalogued folder found by another path among
// them), the model folder a name gets, the list's DBMS column filled from a model's settings,
// the buttons of the two modes, an added model selected, and the description edited in the
// folder, in an open model's settings, or not at all after Escape; grabbed offscreen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/add_to_catalog_dialog.h"
#include "app/dialogs/model_list_services.h"
#include "app/dialogs/model_open_dialog.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_text.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/globals.h"
#include "platform/os/file_lock.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"

namespace catalog_dialogs_test {

namespace {

namespace fs = std::filesystem;
using namespace model_dialogs_test;

class CatalogDialogsTest : public ModelDialogTest {
 protected:
  // Runs the catalog dialog with the name and folder typed and OK pressed; true when accepted.
  bool RunAddDialog(int32_t mode, const std::string& name, const std::string& folder) {
    tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, mode));
    tModalScripts scripts({[&](tDialog&) {
      type_into(dialog->GetNameField(), name);
      type_into(dialog->GetFolderField(), folder);
      dialog->OnOk(nullptr, 0);
    }});
    const bool accepted = dialog->Execute(false) == 1;
    dialog->Kill();
    return accepted;
  }
  tModelOpenDialog& OpenList(int32_t mode) {
    list.Reset(new tModelOpenDialog(nullptr, mode));
    list->Show();
    pump();
    return *list;
  }
  void TearDown() override {
    if (list) list->Kill();
    list.Reset(nullptr);
    ModelDialogTest::TearDown();
  }
  std::string NotesInFolder(const std::string& name) {
    for (const auto& row : dbfread_records(dataFolder + "/" + name + "/DDGLB.DBF")) return row.at("NOTES");
    return "(no record)";
  }

  fs::path Root() const { return fs::path(temp.Path()); }

  tRef<tModelOpenDialog> list;
};

TEST_F(CatalogDialogsTest, AddAndSaveAsRefuseWhatCannotBeCatalogued) {
  MakeCataloguedModel("Orders", "ORACLE");
  const std::string orders = dataFolder + "/Orders";
  // an uncatalogued model folder, a folder without model files, one with only sub-folders, one
  // with a file, and a link to the catalogued model's folder
  fs::create_directories(Root() / "loose");
  fs::copy_file(orders + "/DDGLB.DBF", Root() / "loose" / "DDGLB.DBF");
  fs::create_directories(Root() / "plain");
  std::ofstream(Root() / "plain" / "readme.txt") << "x";
  fs::create_directories(Root() / "nested" / "sub");
  fs::create_directory_symlink(orders, Root() / "link");
  const std::string plain = Root() / "plain";
  struct {
    const char* name;
    int32_t mode;
    std::string model;
    std::string folder;
    std::string box;
    bool accepted;
  } cases[] = {
      {"empty name", 0, "", "", "Model name cannot be empty", false},
      {"a dot", 0, "a.b", "", "Model Name Is Not Valid", false},
      {"a separator", 0, "a/b", "", "Model Name Is Not Valid", false},
      {"catalogued, other case", 0, "orders", "", "Model orders already exists", false},
      {"no model files", 0, "New", plain, "Model files not found in Directory " + plain, false},
      {"catalogued folder", 0, "New", orders, "Directory " + orders + " is already assigned to Model Orders",
       false},
      {"relative to the data folder", 0, "New", "Orders",
       "Directory Orders is already assigned to Model Orders", false},
      {"through a link", 0, "New", Root() / "link",
       "Directory " + (Root() / "link").string() + " is already assigned to Model Orders", false},
      {"an uncatalogued model", 0, "Loose", Root() / "loose", "", true},
      {"save as, data folder", 1, "Saved", "", "", true},
      {"save as, a file there", 1, "Saved", plain,
       "A New Model Directory should not contain any files. " + plain + " is not empty.", false},
      {"save as, only sub-folders", 1, "Nested", Root() / "nested", "", true},
      {"save as, catalogued name", 1, "ORDERS", "", "Model ORDERS already exists", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    EXPECT_EQ(RunAddDialog(c.mode, c.model, c.folder), c.accepted);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
  }
  // only mode 0 writes the catalog
  EXPECT_GT(List()->FindModel("Loose"), 0);
  EXPECT_EQ(std::string(List()->GetModelFolder("Loose").Str()), (Root() / "loose").string());
  EXPECT_EQ(List()->FindModel("Saved"), -1);
  // the identity test left no marker file in any folder
  for (const std::string& folder : {orders, (Root() / "loose").string()})
    EXPECT_FALSE(fs::exists(folder + "/~CAT~")) << folder;
}

TEST_F(CatalogDialogsTest, AFailedRegistrationKeepsTheDialogOpen) {
  fs::create_directories(Root() / "loose");
  std::ofstream(Root() / "loose" / "DDGLB.DBF") << "x";
  struct tRefusing : tModelListServices {
    bool AddToCatalog(const tStr&, const tStr&) override { return false; }
  } refusing;
  tModelListServices* previous = set_model_list_services(&refusing);
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, tAddToCatalogDialog::kAddToCatalog));
  bool stillOpen = false;
  tModalScripts scripts({[&](tDialog&) {
    type_into(dialog->GetNameField(), "Loose");
    type_into(dialog->GetFolderField(), (Root() / "loose").string());
    dialog->OnOk(nullptr, 0);
    stillOpen = dialog->IsModal();
    EXPECT_EQ(std::string(dialog->GetNameField()->GetText().Str()), "Loose");  // the input is kept
  }});
  EXPECT_EQ(dialog->Execute(false), 0);
  EXPECT_TRUE(stillOpen);
  dialog->Kill();
  set_model_list_services(previous);
}

TEST_F(CatalogDialogsTest, TheFolderOfANameWithoutAFolderTyped) {
  struct {
    const char* dataFolder;
    const char* typed;
    const char* folder;
  } cases[] = {
      {"D:\\Models\\", "", "D:\\Models\\Sales"},
      {"D:\\Models", "", "D:\\Models\\Sales"},
      {"D:\\Models", "  E:\\Other\\Sales\\ ", "E:\\Other\\Sales"},
      {"D:\\Models", "E:\\Other\\Sales", "E:\\Other\\Sales"},
  };
  tGlobals* installed = program_globals();
  for (const auto& c : cases) {
    tRef<tGlobals> other(new tGlobals(c.dataFolder, ""));
    set_program_globals(other.Get());
    tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, tAddToCatalogDialog::kSaveAs));
    dialog->GetNameField()->SetText("Sales");
    dialog->GetFolderField()->SetText(c.typed);
    EXPECT_EQ(std::string(dialog->GetModelFolder().Str()), c.folder) << c.dataFolder << " / " << c.typed;
    dialog->Kill();
  }
  set_program_globals(installed);
  // OK follows the name field
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, tAddToCatalogDialog::kSaveAs));
  EXPECT_FALSE(is_enabled(dialog->GetOkButton()));
  type_into(dialog->GetNameField(), "S");
  EXPECT_TRUE(is_enabled(dialog->GetOkButton()));
  type_into(dialog->GetNameField(), "");
  EXPECT_FALSE(is_enabled(dialog->GetOkButton()));
  dialog->Kill();
}

TEST_F(CatalogDialogsTest, AnEmptyDbmsIsFilledFromTheModelsSettings) {
  CreateModel("Orders", "ORACLE");
  ASSERT_TRUE(model->Commit());
  CloseModel();
  AddCatalogRow("Orders", "", "");
  AddCatalogRow("Broken", (Root() / "nowhere").string(), "");
  OpenList(tModelOpenDialog::kOpen);
  EXPECT_EQ(lines_of(list->GetList()), (std::vector<std::string>{"Broken\t", "Orders\tORACLE"}));
  EXPECT_EQ(list->GetList()->GetSelection(), 1);
  EXPECT_EQ(std::string(list->GetLocationField()->GetText().Str()), (Root() / "nowhere").string());
  if (has_dbfread()) {
    std::map<std::string, std::string> dbms;
    for (const auto& row : dbfread_records(CatalogPath())) dbms[row.at("NAME")] = row.at("DBMS");
    EXPECT_EQ(dbms["Orders"], "ORACLE");
    EXPECT_EQ(dbms["Broken"], "");
  }
  // a folder without settings has no description
  list->OnDescription(nullptr, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Model 'Broken' does not have a description"});
}

TEST_F(CatalogDialogsTest, TheButtonsFollowTheModeAndTheSelection) {
  struct {
    const char* name;
    int32_t mode;
    bool withModels;
    const char* caption;
    bool add;
  } cases[] = {
      {"open", tModelOpenDialog::kOpen, true, "&Open", true},
      {"delete", tModelOpenDialog::kDelete, true, "&Delete", false},
      {"open, empty catalog", tModelOpenDialog::kOpen, false, "&Open", true},
      {"delete, empty catalog", tModelOpenDialog::kDelete, false, "&Delete", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.withModels && List()->FindModel("Alpha") < 0) {
      AddCatalogRow("Alpha", "", "ORACLE");
      AddCatalogRow("Beta", "", "DB2");
    }
    if (!c.withModels) {
      while (List()->FindModel("Alpha") > 0) List()->RemoveModel("Alpha");
      while (List()->FindModel("Beta") > 0) List()->RemoveModel("Beta");
    }
    OpenList(c.mode);
    EXPECT_EQ(std::string(list->GetChooseButton()->GetText().Str()), c.caption);
    EXPECT_EQ(is_enabled(list->GetAddButton()), c.add);
    const bool selected = c.withModels;
    EXPECT_EQ(list->GetList()->GetSelection(), selected ? 1 : 0);
    for (tWindow* button :
         {static_cast<tWindow*>(list->GetChooseButton()), static_cast<tWindow*>(list->GetDescriptionButton()),
          static_cast<tWindow*>(list->GetCheckButton())})
      EXPECT_EQ(is_enabled(button), selected);
    EXPECT_EQ(std::string(list->GetSelectedModel().Str()), selected ? "Alpha" : "");
    EXPECT_EQ(std::string(list->GetLocationField()->GetText().Str()), selected ? dataFolder + "/Alpha" : "");
    if (selected) {
      select_line(list->GetList(), 0);
      EXPECT_FALSE(is_enabled(list->GetCheckButton()));
      EXPECT_EQ(is_enabled(list->GetAddButton()), c.add);  // the mode, not the selection
    }
    list->Kill();
    list.Reset(nullptr);
  }
}

TEST_F(CatalogDialogsTest, ADoubleClickAcceptsWithThatLine) {
  AddCatalogRow("Alpha", "", "ORACLE");
  AddCatalogRow("Beta", "", "DB2");
  for (int32_t mode : {tModelOpenDialog::kOpen, tModelOpenDialog::kDelete}) {
    tRef<tModelOpenDialog> dialog(new tModelOpenDialog(nullptr, mode));
    tModalScripts scripts({[&](tDialog&) { double_click_line(dialog->GetList(), 2); }});
    EXPECT_EQ(dialog->Execute(false), 1) << mode;
    EXPECT_EQ(std::string(dialog->GetSelectedModel().Str()), "Beta") << mode;
    dialog->Kill();
  }
  EXPECT_EQ(std::string(tModelOpenDialog::ModelNameOf(" Sales \tORACLE").Str()), "Sales");
  EXPECT_EQ(std::string(tModelOpenDialog::ModelNameOf("\tORACLE").Str()), "ORACLE");
  EXPECT_EQ(std::string(tModelOpenDialog::ModelNameOf(" Plain ").Str()), "Plain");
}

TEST_F(CatalogDialogsTest, CheckIntegrityAsksTheAgentForTheSelectedModel) {
  AddCatalogRow("Alpha", "", "ORACLE");
  AddCatalogRow("Beta", "", "DB2");
  struct tRecording : tModelListServices {
    std::vector<std::string> checked;
    void CheckModelIntegrity(const tStr& name, bool lock) override {
      checked.push_back(std::string(name.Str()) + (lock ? " locked" : ""));
    }
  } services;
  tModelListServices* previous = set_model_list_services(&services);
  OpenList(tModelOpenDialog::kDelete);
  select_line(list->GetList(), 2);
  click(list->GetCheckButton());
  EXPECT_EQ(services.checked, std::vector<std::string>{"Beta locked"});
  set_model_list_services(previous);
}

TEST_F(CatalogDialogsTest, AnAddedModelBecomesTheSelectedLine) {
  AddCatalogRow("Orders", "", "ORACLE");
  AddCatalogRow("Stock", "", "DB2");
  fs::create_directories(Root() / "loose");
  std::ofstream(Root() / "loose" / "DDGLB.DBF") << "x";
  OpenList(tModelOpenDialog::kOpen);
  tModalScripts scripts({[&](tDialog& shown) {
    auto& add = dynamic_cast<tAddToCatalogDialog&>(shown);
    EXPECT_EQ(std::string(add.GetText().Str()), "Add Model To Catalog");
    type_into(add.GetNameField(), "Archive");
    type_into(add.GetFolderField(), (Root() / "loose").string());
    add.OnOk(nullptr, 0);
  }});
  list->OnAddToCatalog(nullptr, 0);
  EXPECT_EQ(lines_of(list->GetList()),
            (std::vector<std::string>{"Archive\t", "Orders\tORACLE", "Stock\tDB2"}));
  EXPECT_EQ(list->GetList()->GetSelection(), 1);
  EXPECT_EQ(std::string(list->GetLocationField()->GetText().Str()), (Root() / "loose").string());
}

TEST_F(CatalogDialogsTest, DescriptionsGoWhereTheirSaveKeepsThem) {
  MakeCataloguedModel("Closed", "ORACLE");
  MakeCataloguedModel("Opened", "ORACLE", true);
  struct tOpenHere : tModelListServices {
    tDataModel* open = nullptr;
    tDataModel* FindOpenModel(const tStr& name) override {
      return tString(name) == tStr("Opened") ? open : nullptr;
    }
  } services;
  services.open = model.Get();
  tModelListServices* previous = set_model_list_services(&services);
  OpenList(tModelOpenDialog::kOpen);

  auto edit = [&](int32_t line, bool escape, const std::string& typed) {
    select_line(list->GetList(), line);
    std::string shownCaption;
    tTextWindowScripts scripts({[&](tTextWindow& window) {
      shownCaption = window.tWindow::GetText().Str();
      window.ClearText();
      window.AppendText(typed.c_str());
      if (escape) {
        HWND control = window.GetTextControl()->GetHandle();
        win32_post_input(control, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
        win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
        win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
      } else {
        PostMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
      }
    }});
    list->OnDescription(nullptr, 0);
    EXPECT_EQ(scripts.Runs().size(), 1u);
    return shownCaption;
  };
  // a closed model: the folder's settings table
  EXPECT_EQ(edit(1, false, "kept in the folder"), "Model Closed Description");
  if (has_dbfread()) {
    EXPECT_EQ(NotesInFolder("Closed"), "kept in the folder");
  }
  edit(1, true, "thrown away");
  if (has_dbfread()) {
    EXPECT_EQ(NotesInFolder("Closed"), "kept in the folder");
  }

  // an open model: its settings record, which its save writes
  edit(2, false, "kept by the save");
  EXPECT_EQ(std::string(model->GetSetting("NOTES").Str()), "kept by the save");
  ASSERT_TRUE(model->Commit());
  if (has_dbfread()) {
    EXPECT_EQ(NotesInFolder("Opened"), "kept by the save");
  }
  // the window's place is remembered
  EXPECT_GT(view->GetPlacement("notes_window").width, 0);
  set_model_list_services(previous);
}

TEST_F(CatalogDialogsTest, AModelHeldByAnotherCopyShowsItsDescriptionReadOnly) {
  MakeCataloguedModel("Held", "ORACLE");
  tFileLock otherCopy;  // another copy of the program holds the model
  ASSERT_EQ(otherCopy.Lock((dataFolder + "/Held/semaphor").c_str(), true), tFileLock::tResult::kLocked);
  OpenList(tModelOpenDialog::kOpen);
  bool readOnly = false;
  tTextWindowScripts scripts({[&](tTextWindow& window) {
    readOnly = window.IsReadOnly();
    window.AppendText("not to be kept");
    PostMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
  }});
  list->OnDescription(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_TRUE(readOnly);
  if (has_dbfread()) {
    EXPECT_EQ(NotesInFolder("Held"), "");
  }
  otherCopy.Unlock();
  EXPECT_FALSE(is_model_held_elsewhere((dataFolder + "/Held").c_str()));
}

TEST_F(CatalogDialogsTest, TheFolderBrowserReplacesTheFolderOnlyWhenOneIsChosen) {
  tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, tAddToCatalogDialog::kAddToCatalog));
  dialog->Show();
  dialog->GetFolderField()->SetText("/srv/typed");
  win32_install_script({{"SHBrowseForFolder", 1, "", {"/srv/chosen"}}, {"SHBrowseForFolder", 0, "", {}}});
  dialog->OnBrowse(nullptr, 0);
  EXPECT_EQ(std::string(dialog->GetFolderField()->GetText().Str()), "/srv/chosen");
  dialog->OnBrowse(nullptr, 0);  // cancelled
  EXPECT_EQ(std::string(dialog->GetFolderField()->GetText().Str()), "/srv/chosen");
  const auto exchanges = win32_exchanges();
  win32_remove_script();
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].caption, "Select Folder");
  EXPECT_TRUE(exchanges[0].scripted);
  EXPECT_FALSE(exchanges[0].mismatch);
  dialog->Kill();
}

TEST_F(CatalogDialogsTest, TheDialogsAreGrabbedWithTheirControlsInPlace) {
  AddCatalogRow("Orders", "", "ORACLE");
  AddCatalogRow("Stock Keeping", "", "SQL SERVER 2005");
  for (int32_t mode : {tModelOpenDialog::kOpen, tModelOpenDialog::kDelete}) {
    OpenList(mode);
    const std::string name = mode == tModelOpenDialog::kOpen ? "model_list_open" : "model_list_delete";
    EXPECT_EQ(std::string(list->GetText().Str()),
              mode == tModelOpenDialog::kOpen ? "Open Data Model" : "Delete Data Model");
    EXPECT_GT(drawn_share(grab_dialog(*list, name)), 0.02) << name;
    EXPECT_EQ(layout_problems(*list), std::vector<std::string>{}) << name;
    list->Kill();
    list.Reset(nullptr);
  }
  for (int32_t mode : {tAddToCatalogDialog::kAddToCatalog, tAddToCatalogDialog::kSaveAs}) {
    tRef<tAddToCatalogDialog> dialog(new tAddToCatalogDialog(nullptr, mode));
    dialog->GetNameField()->SetText("Sales");
    dialog->GetFolderField()->SetText("/srv/models/sales");
    const std::string name = mode == tAddToCatalogDialog::kAddToCatalog ? "add_to_catalog" : "save_model_as";
    EXPECT_EQ(std::string(dialog->GetText().Str()),
              mode == tAddToCatalogDialog::kAddToCatalog ? "Add Model To Catalog" : "Save Model As");
    EXPECT_GT(drawn_share(grab_dialog(*dialog, name)), 0.02) << name;
    EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{}) << name;
    dialog->Kill();
  }
}

}  // namespace

}  // namespace catalog_dialogs_test
