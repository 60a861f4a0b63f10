// The archives of an open model: the name rule, creating an archive (read back by an outside zip
// reader and unpacked into a model of the same tables), renaming to a taken name, the selection
// after deleting, and comments stored on selection, rename and OK; the two dialogs grabbed.

#include "app/dialogs/model_archives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/objects/archive_descr.h"
#include "foundation/archive.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/list_box.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/support/command_output.h"

namespace model_archives_test {

namespace {

namespace fs = std::filesystem;
using namespace model_dialogs_test;

class ModelArchivesTest : public ModelDialogTest {
 protected:
  void SetUp() override {
    ModelDialogTest::SetUp();
    if (HasFatalFailure()) return;
    MakeCataloguedModel("Sales", "ORACLE", true);
    archiveFolder = fs::path(model->GetFolder().Str()) / kArchiveFolderName;
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    ModelDialogTest::TearDown();
  }
  tArchivesDialog& Open() {
    dialog.Reset(new tArchivesDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  // An archive file with a row (comment given) or without one (comment null).
  void AddArchive(const std::string& name, const char* comment) {
    fs::create_directories(archiveFolder);
    std::ofstream(archiveFolder / (name + ".dva")) << "archive " << name;
    if (comment == nullptr) return;
    tRef<tArchivesDescr> rows(new tArchivesDescr(model.Get()));
    const int32_t record = rows->Append();
    ASSERT_GT(record, 0);
    tRef<tArchiveDescr> row(new tArchiveDescr(model.Get(), record));
    row->PutField(name.c_str(), row->FindText("FILE"));
    row->PutField(comment, row->FindText("COMMENTS"));
    row->Flush();
    rows->Flush();
  }
  std::string CommentOf(const std::string& name) {
    tRef<tArchivesDescr> rows(new tArchivesDescr(model.Get()));
    const int32_t record = rows->FindName(name.c_str());
    if (record <= 0) return "(no row)";
    tRef<tArchiveDescr> row(new tArchiveDescr(model.Get(), record));
    return row->GetComments().Str();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const std::string& line : lines_of(dialog->GetList()))
      names.emplace_back(tArchivesDialog::NameOfLine(line.c_str()).Str());
    return names;
  }
  std::string Folder() const { return archiveFolder.string() + "/"; }

  fs::path archiveFolder;
  tRef<tArchivesDialog> dialog;
};

TEST_F(ModelArchivesTest, TheNameRuleTakesLettersDigitsBlanksUnderscoresAndHyphens) {
  fs::create_directories(archiveFolder / "folder.dva");
  std::ofstream(archiveFolder / "taken.dva") << "x";
  const std::string refused = "Archive file is empty or not valid";
  struct {
    const char* name;
    bool valid;
    std::string box;
  } cases[] = {
      {"Q3 backup-2", true, ""},
      {"\xc3\x84nderung_\xc3\xa9t\xc3\xa9", true, ""},  // letters beyond ASCII are letters
      {"Q3.backup", false, refused},
      {"", false, refused},
      {"a/b", false, refused},
      {"a\\b", false, refused},
      {"..", false, refused},
      {"c:x", false, refused},
      {"tab\there", false, refused},
      {"taken", false, "Archive file " + Folder() + "taken.dva already exists"},
      {"folder", false, "Archive file " + Folder() + "folder.dva already exists"},
  };
  for (const auto& c : cases) {
    ClearBoxes();
    EXPECT_EQ(check_archive_name(c.name, Folder().c_str()), c.valid) << c.name;
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
        << c.name;
  }
}

TEST_F(ModelArchivesTest, CreatingAnArchivePacksTheSavedModelAndListsIt) {
  std::ofstream(fs::path(model->GetFolder().Str()) / "semaphor.log") << "not a model file";
  Open();
  EXPECT_EQ(dialog->GetList()->GetCount(), 0);
  EXPECT_FALSE(is_enabled(dialog->GetRenameButton()));
  tModalScripts scripts({[&](tDialog& shown) {
    auto& prompt = dynamic_cast<tArchiveNameDialog&>(shown);
    EXPECT_EQ(std::string(prompt.GetName().Str()), "model_archive");
    prompt.GetNameField()->SetText("Q3 backup-2");
    prompt.GetDescriptionField()->SetText("before the split");
    prompt.OnOk(nullptr, 0);
  }});
  dialog->OnCreate(nullptr, 0);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Archive Model");
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();

  const fs::path file = archiveFolder / "Q3 backup-2.dva";
  ASSERT_TRUE(fs::exists(file));
  const std::string listing = output_of("/usr/bin/python3 -m zipfile -l '" + file.string() + "'");
  EXPECT_NE(listing.find("DDGLB.DBF"), std::string::npos) << listing;
  EXPECT_EQ(listing.find('/'), std::string::npos) << listing;
  EXPECT_EQ(listing.find("semaphor"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(kArchiveFolderName), std::string::npos) << listing;

  ASSERT_EQ(Names(), std::vector<std::string>{"Q3 backup-2"});
  EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
  EXPECT_EQ(std::string(dialog->GetCommentField()->GetText().Str()), "before the split");
  EXPECT_NE(lines_of(dialog->GetList())[0].find(" - "), std::string::npos);
  EXPECT_EQ(CommentOf("Q3 backup-2"), "before the split");
  if (has_dbfread()) {
    ASSERT_TRUE(model->Commit());
    const auto rows = dbfread_records(model->GetFolder().Str() + std::string("/DDARC.DBF"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("FILE"), "Q3 backup-2");
    EXPECT_EQ(rows[0].at("COMMENTS"), "before the split");
  }

  // a model made from the archive holds the same tables as the archived one
  const fs::path unpacked = temp / "from_archive";
  tZipper zipper(file.c_str());
  ASSERT_TRUE(zipper.Contains("DDGLB.DBF"));
  ASSERT_EQ(zipper.Extract(unpacked.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  std::vector<std::string> packed = model_archive_members(model->GetFolder());
  std::vector<std::string> members;
  for (const auto& entry : fs::directory_iterator(unpacked)) members.push_back(entry.path().filename());
  std::sort(members.begin(), members.end());
  // the commit above added nothing new to the folder's set of tables
  EXPECT_EQ(members, packed);
  tRef<model_test::tRecordingAgent> copyAgent(new model_test::tRecordingAgent("Copy"));
  tRef<tDataModel> copy(new tDataModel(copyAgent.Get()));
  ASSERT_TRUE(copy->Open("Copy", unpacked.c_str(), tDataModel::kOpenWritable, false, false));
  EXPECT_EQ(std::string(copy->GetSetting("DBMS").Str()), "ORACLE");
  copy->Close();
}

TEST_F(ModelArchivesTest, RenamingToATakenNameIsRefusedAndThePromptReturns) {
  AddArchive("first", "one");
  AddArchive("second", "two");
  Open();
  select_line(dialog->GetList(), 1);
  std::vector<std::string> prompts;
  tModalScripts scripts;
  scripts.Add([&](tDialog& shown) {
    auto& prompt = static_cast<tEditDialog&>(shown);
    prompts.emplace_back(prompt.GetEdit()->GetText().Str());
    prompt.GetEdit()->SetText("first");  // its own name
    prompt.GetOkButton()->Click();
  });
  scripts.Add([&](tDialog& shown) {
    auto& prompt = static_cast<tEditDialog&>(shown);
    prompts.emplace_back(prompt.GetEdit()->GetText().Str());
    prompt.GetEdit()->SetText("renamed");
    prompt.GetOkButton()->Click();
  });
  dialog->OnRename(nullptr, 0);
  EXPECT_EQ(prompts, (std::vector<std::string>{"first", "first"}));
  ASSERT_EQ(scripts.Runs().size(), 2u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Archive File");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Archive file " + Folder() + "first.dva already exists"});
  EXPECT_TRUE(fs::exists(archiveFolder / "renamed.dva"));
  EXPECT_FALSE(fs::exists(archiveFolder / "first.dva"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"renamed", "second"}));
  EXPECT_EQ(tArchivesDialog::NameOfLine(dialog->GetList()->GetItemText(dialog->GetList()->GetSelection())),
            tStr("renamed"));
  EXPECT_EQ(CommentOf("renamed"), "one");
  EXPECT_EQ(CommentOf("first"), "(no row)");
}

TEST_F(ModelArchivesTest, DeletingSelectsTheLineThatTookThePlace) {
  struct {
    const char* name;
    int32_t count;
    int32_t deleted;
    std::vector<std::string> left;
    int32_t selected;
  } cases[] = {
      {"second of five", 5, 2, {"a1", "a3", "a4", "a5"}, 2},
      {"last of five", 5, 5, {"a1", "a2", "a3", "a4"}, 4},
      {"the only one", 1, 1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(archiveFolder);
    for (int32_t number = 1; number <= c.count; ++number) AddArchive("a" + std::to_string(number), nullptr);
    Open();
    select_line(dialog->GetList(), c.deleted);
    ClearBoxes();
    dialog->OnDelete(nullptr, 0);  // the question answered with its default, Yes
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Delete Archive file a" + std::to_string(c.deleted)});
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(dialog->GetList()->GetSelection(), c.selected);
    EXPECT_FALSE(fs::exists(archiveFolder / ("a" + std::to_string(c.deleted) + ".dva")));
    EXPECT_EQ(is_enabled(dialog->GetCommentField()), c.selected > 0);
    EXPECT_EQ(is_enabled(dialog->GetRenameButton()), c.selected > 0);
    EXPECT_EQ(is_enabled(dialog->GetDeleteButton()), c.selected > 0);
    dialog->Kill();
  }
  // No to the question keeps file and line
  AddArchive("kept", nullptr);
  Open();
  view->answers.push_back(IDNO);
  dialog->OnDelete(nullptr, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(fs::exists(archiveFolder / "kept.dva"));
}

TEST_F(ModelArchivesTest, CommentsAreStoredOnSelectionRenameAndOk) {
  AddArchive("alpha", "first words");
  AddArchive("beta", "");
  AddArchive("gamma", nullptr);  // a file without a row
  Open();
  EXPECT_EQ(std::string(dialog->GetCommentField()->GetText().Str()), "first words");
  type_into(dialog->GetCommentField(), "alpha, edited");
  select_line(dialog->GetList(), 2);
  EXPECT_EQ(CommentOf("alpha"), "alpha, edited");
  EXPECT_EQ(std::string(dialog->GetCommentField()->GetText().Str()), "");

  type_into(dialog->GetCommentField(), "beta before its rename");
  tModalScripts scripts({[](tDialog& shown) {
    auto& prompt = static_cast<tEditDialog&>(shown);
    prompt.GetEdit()->SetText("delta");
    prompt.GetOkButton()->Click();
  }});
  dialog->OnRename(nullptr, 0);
  EXPECT_EQ(CommentOf("delta"), "beta before its rename");

  select_line(dialog->GetList(), 3);  // gamma: no row, nothing shown, nothing stored
  EXPECT_EQ(std::string(dialog->GetCommentField()->GetText().Str()), "");
  type_into(dialog->GetCommentField(), "lost");
  select_line(dialog->GetList(), 1);
  EXPECT_EQ(CommentOf("gamma"), "(no row)");
  type_into(dialog->GetCommentField(), "alpha at OK");
  dialog->OnOk(nullptr, 0);
  EXPECT_EQ(CommentOf("alpha"), "alpha at OK");
}

TEST_F(ModelArchivesTest, FailuresLeaveFileRowAndLineAsTheyWere) {
  // the archive file cannot be made: a plain file holds the archive folder's name
  {
    std::ofstream(archiveFolder) << "in the way";
    Open();
    tModalScripts scripts(
        {[](tDialog& shown) { dynamic_cast<tArchiveNameDialog&>(shown).OnOk(nullptr, 0); }});
    dialog->OnCreate(nullptr, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot create Archive file"});
    EXPECT_EQ(dialog->GetList()->GetCount(), 0);
    EXPECT_EQ(CommentOf("model_archive"), "(no row)");
    dialog->Kill();
    fs::remove(archiveFolder);
  }
  // the file went away behind the dialog's back: the rename fails
  AddArchive("gone", "its comment");
  Open();
  fs::remove(archiveFolder / "gone.dva");
  ClearBoxes();
  tModalScripts scripts({[](tDialog& shown) {
    auto& prompt = static_cast<tEditDialog&>(shown);
    prompt.GetEdit()->SetText("newer");
    prompt.GetOkButton()->Click();
  }});
  dialog->OnRename(nullptr, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot  rename archive file to newer"});
  EXPECT_EQ(Names(), std::vector<std::string>{"gone"});
  EXPECT_EQ(CommentOf("gone"), "its comment");
  EXPECT_EQ(CommentOf("newer"), "(no row)");
  // a delete that cannot remove the file keeps line and row
  ClearBoxes();
  dialog->OnDelete(nullptr, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"gone"});
  EXPECT_EQ(CommentOf("gone"), "its comment");
}

TEST_F(ModelArchivesTest, BothDialogsAreGrabbedWithTheirControlsInPlace) {
  AddArchive("Q3 backup-2", "before the split");
  AddArchive("nightly", "kept by the night run");
  Open();
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Model Archives");
  QImage list = grab_dialog(*dialog, "model_archives");
  EXPECT_GT(drawn_share(list), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});

  tRef<tArchiveNameDialog> prompt(new tArchiveNameDialog(nullptr, Folder().c_str()));
  prompt->GetDescriptionField()->SetText("a description");
  QImage name = grab_dialog(*prompt, "archive_name");
  EXPECT_GT(drawn_share(name), 0.02);
  EXPECT_EQ(layout_problems(*prompt), std::vector<std::string>{});
  prompt->Kill();
}

}  // namespace

}  // namespace model_archives_test
