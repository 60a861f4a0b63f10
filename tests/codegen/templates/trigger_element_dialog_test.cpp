// The "Referential Integrity Trigger Elements" dialog offscreen, on the installed program-wide
// tables: the elements each system lists and the repairs an opening makes, the template choice
// ("<None>", "Use Selected", "Use Default"), New, Rename and Delete with their prompts answered by
// script, the code window (read-only for a default template, an edit kept after Escape, the
// preview's context), a second process holding "templsem" (read-only, nothing written), a locked
// template table, the entry function; grabbed to PNG.

#include "codegen/templates/trigger_element_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/text_windows.h"
#include "codegen/templates/template_table_lock.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "foundation/record_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/trig_template.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/test_paths.h"

namespace trigger_element_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::pump;

// Escape typed into a text window's editor.
void press_escape(tTextWindow& window) {
  HWND control = window.GetTextControl()->GetHandle();
  win32_post_input(control, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
  win32_post_input(control, WM_KEYDOWN, VK_ESCAPE, 1);
  win32_post_input(control, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
}

// A name prompt's answer: the text typed, then OK (else the prompt is closed: Cancel).
tModalScripts::tScript type_name(const std::string& text, bool ok = true) {
  return [text, ok](tDialog& dialog) {
    auto& edit = static_cast<tEditDialog&>(dialog);
    edit.GetEdit()->SetText(text.c_str());
    if (ok)
      edit.GetOkButton()->Click();
    else
      dialog.SendClose();
  };
}

// The tab-separated columns of a line.
std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
  return parts;
}

// The bytes of the data folder's files of a table (data, index and memo files), by file name.
std::map<std::string, std::string> table_files(const std::string& folder, const std::string& table) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string stem = entry.path().stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
    if (stem != table) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class TriggerElementDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    install_editor_views();
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.ini");
  }
  void TearDown() override {
    Close();
    view.reset();
    tTemplateTest::TearDown();
  }

  tTriggerElementDialog& Open() {
    Close();
    dialog.Reset(new tTriggerElementDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Close() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
  }

  static std::vector<std::string> Texts(tListBox* list) { return template_dialog_test::list_lines(list); }
  std::vector<std::string> Lines() { return Texts(dialog->GetElementList()); }
  std::vector<std::string> Entries() { return Texts(dialog->GetTemplateBox()); }
  std::string SelectedEntry() {
    tComboBox* box = dialog->GetTemplateBox();
    return box->GetItemText(box->GetSelection()).Str();
  }
  std::string Caption() {
    char caption[256] = {};
    GetWindowTextA(dialog->GetHandle(), caption, sizeof caption);
    return caption;
  }

  // The control's selection changed (or it was double-clicked) as the user's click changes it.
  void Notify(tListBox* list, WORD code) {
    SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), code),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  void SelectLine(int32_t line) {
    dialog->GetElementList()->SetSelection(line);
    Notify(dialog->GetElementList(), LBN_SELCHANGE);
  }
  void SelectEntry(const std::string& text) {
    const std::vector<std::string> entries = Entries();
    const auto found = std::find(entries.begin(), entries.end(), text);
    ASSERT_NE(found, entries.end()) << text;
    dialog->GetTemplateBox()->SetSelection(static_cast<int32_t>(found - entries.begin()) + 1);
    Notify(dialog->GetTemplateBox(), CBN_SELCHANGE);
  }

  // The six template buttons, one letter each while enabled: New, Rename, Code, Delete, Use
  // Selected, Use Default ("-" while disabled).
  std::string Buttons() {
    const std::pair<tWindow*, char> buttons[] = {
        {dialog->GetNewButton(), 'N'},         {dialog->GetRenameButton(), 'R'},
        {dialog->GetCodeButton(), 'C'},        {dialog->GetDeleteButton(), 'D'},
        {dialog->GetUseSelectedButton(), 'S'}, {dialog->GetUseDefaultButton(), 'U'}};
    std::string state;
    for (const auto& [button, letter] : buttons) state += IsWindowEnabled(button->GetHandle()) ? letter : '-';
    return state;
  }

  // Program-wide rows, read past the dialog.
  tRef<tDescriptor> Element(int32_t id) { return tRef<tDescriptor>(model->GetTriggerElementById(id)); }
  int32_t CurrentOf(int32_t element) { return field_long(Element(element).Get(), "CUR_TEM_ID"); }
  int32_t DefaultOf(int32_t element) { return field_long(Element(element).Get(), "DEF_TEM_ID"); }
  // The IDENTIFIER of the element's template of that name, 0 when none.
  int32_t TemplateId(int32_t element, const std::string& name) {
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), element));
    const int32_t record = templates->FindByName(name.c_str());
    if (record <= 0) return 0;
    tRef<tDescriptor> row(templates->GetItem(record));
    return field_long(row.Get(), "IDENTIFIER");
  }
  std::vector<std::string> TemplateNames(int32_t element) {
    std::vector<std::string> names;
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), element));
    for (int32_t record = templates->First(); record > 0; record = templates->Skip(record, 1)) {
      tRef<tDescriptor> row(templates->GetItem(record));
      names.emplace_back(field_text(row.Get(), "NAME").Str());
    }
    return names;
  }
  // The stored code, untrimmed; "(gone)" when the template does not exist.
  std::string StoredCode(int32_t id) {
    tRef<tDescriptor> found(model->GetTrigTemplateById(id));
    auto* row = dynamic_cast<tRecordDescr*>(found.Get());
    if (row == nullptr) return "(gone)";
    tString code;
    row->GetField(code, row->FindText("TEMPLATE"));
    return code.Str();
  }
  // A template made as the dialog's "New..." makes one: appended to the element's set, then named.
  int32_t AddTemplate(int32_t element, const std::string& name, const std::string& code) {
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), element));
    const int32_t record = templates->Append();
    EXPECT_GT(record, 0) << name;
    if (record <= 0) return 0;
    tRef<tDescriptor> made(templates->GetItem(record));
    auto* row = static_cast<tTrigTemplateDescr*>(made.Get());
    EXPECT_TRUE(row->SetName(name.c_str()) && row->SetTemplate(code.c_str()) && row->Flush()) << name;
    return row->GetId();
  }

  std::string LockPath() const { return dataFolder + "/templsem"; }
  std::string Grab(tWindow* window, const std::string& name) {
    const std::string path = std::string(TEMPLATE_DIALOG_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
    return path;
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tTriggerElementDialog> dialog;
};

// The shipped MYSQL 5 elements: 1000 + the element number, each with one template of that id.
constexpr int32_t kCascade = 1003;  // Delete Parent / Cascade, line 1
constexpr const char* kCascadeName = "MYSQL 5 Delete Parent Cascade";

TEST_F(TriggerElementDialogTest, ListsTheElementsOfEachSystem) {
  struct tCase {
    const char* dbms;
    size_t lines;
    std::string first;
    std::string last;
  };
  const std::vector<tCase> cases = {
      {"MYSQL 5", 21, "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*",
       "After Update\tFooter\tMYSQL 5 After Update Footer\t*"},
      {"FIREBIRD (DIALECT 3)", 21, "Delete Parent\tCascade\tFIREBIRD (DIALECT 3) Delete Parent Cascade\t*",
       "After Update\tFooter\tFIREBIRD (DIALECT 3) After Update Footer\t*"},
      {"JET", 0, "", ""},  // no triggers: no elements delivered
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    Close();
    CreateModel(std::string("M") + std::to_string(&c - cases.data()), c.dbms);
    Open();
    EXPECT_EQ(Caption(), "Referential Integrity Trigger Elements");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), c.lines);
    ASSERT_EQ(dialog->GetElementIds().Count(), static_cast<int32_t>(c.lines));
    if (c.lines == 0) {
      EXPECT_TRUE(Entries().empty());
      EXPECT_EQ(dialog->GetElementList()->GetSelection(), 0);
      continue;
    }
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back(), c.last);
    // Each line is its element's: the ids run in step with the lines.
    for (int32_t line = 1; line <= static_cast<int32_t>(lines.size()); ++line) {
      tRef<tDescriptor> element(Element(dialog->GetElementIds().Get(line - 1)));
      ASSERT_TRUE(element);
      EXPECT_EQ(lines[line - 1].substr(0, lines[line - 1].find('\t')),
                std::string(field_text(element.Get(), "TRIGGER").Str()));
    }
    // Line 1 is selected and its templates are offered, the current one chosen.
    EXPECT_EQ(dialog->GetElementList()->GetSelection(), 1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", columns(lines.front())[2]}));
    EXPECT_EQ(SelectedEntry(), Entries()[1]);
  }
}

TEST_F(TriggerElementDialogTest, NoneUseSelectedAndUseDefault) {
  Open();
  ASSERT_EQ(dialog->GetElementIds().Get(0), kCascade);
  EXPECT_EQ(dialog->GetTemplateIds().Get(0), -1);  // the None entry is always the first
  EXPECT_EQ(dialog->GetTemplateIds().Get(1), kCascade);
  // The element uses its default template: it cannot be renamed or deleted, nothing to use.
  EXPECT_EQ(Buttons(), "N-C---");

  SelectEntry("<None>");
  EXPECT_EQ(Buttons(), "N---S-");  // no code for None
  click(dialog->GetUseSelectedButton());
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\t\t");
  EXPECT_EQ(CurrentOf(kCascade), -1);
  EXPECT_EQ(Buttons(), "N----U");

  click(dialog->GetUseDefaultButton());
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*");
  EXPECT_EQ(CurrentOf(kCascade), kCascade);
  EXPECT_EQ(SelectedEntry(), kCascadeName);
  EXPECT_EQ(dialog->GetElementList()->GetSelection(), 1);
  EXPECT_EQ(Buttons(), "N-C---");

  // Another element's line loads that element's templates.
  SelectLine(2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", "MYSQL 5 Delete Parent Restrict"}));
  EXPECT_EQ(dialog->GetCurrentTemplate(), 1004);
  EXPECT_EQ(dialog->GetDefaultTemplate(), 1004);
}

TEST_F(TriggerElementDialogTest, NewAsksForANameAndCopiesTheSourceCode) {
  const std::string cascadeCode = StoredCode(kCascade);
  ASSERT_NE(cascadeCode, "");
  struct tCase {
    const char* name;
    std::string source;  // the entry selected before "New..."
    std::vector<tModalScripts::tScript> answers;
    std::string made;  // "" when nothing is made
    std::string code;
    std::vector<std::string> warnings;
  };
  const std::vector<tCase> cases = {
      {"from None: empty code", "<None>", {type_name("Mine")}, "Mine", "", {}},
      {"from a template: its code", kCascadeName, {type_name("Copy")}, "Copy", cascadeCode, {}},
      // The names of other elements' templates are free for this one.
      {"another element's name",
       "<None>",
       {type_name("MYSQL 5 Delete Parent Restrict")},
       "MYSQL 5 Delete Parent Restrict",
       "",
       {}},
      {"an existing name in another case, then Cancel",
       "<None>",
       {type_name("mine"), type_name("", false)},
       "",
       "",
       {"Template  named 'mine' already exists"}},
      {"Cancel", kCascadeName, {type_name("Other", false)}, "", "", {}},
  };
  Open();
  std::vector<std::string> names = {kCascadeName};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    SelectEntry(c.source);
    view->boxes.clear();
    {
      tModalScripts scripts(c.answers);
      click(dialog->GetNewButton());
      ASSERT_FALSE(scripts.Runs().empty());
      EXPECT_EQ(scripts.Runs()[0].caption, "New Trigger Template");
      EXPECT_EQ(scripts.ScriptsLeft(), 0u);
    }
    EXPECT_EQ(view->boxes, c.warnings);
    if (!c.made.empty()) names.push_back(c.made);
    std::vector<std::string> stored = names;
    EXPECT_EQ(TemplateNames(kCascade), stored);  // appended to this element's templates
    // The box sorts as the list control does, case-blind.
    std::sort(stored.begin(), stored.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(),
          [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    });
    stored.insert(stored.begin(), "<None>");
    EXPECT_EQ(Entries(), stored);  // sorted, None first
    if (c.made.empty()) continue;
    const int32_t id = TemplateId(kCascade, c.made);
    ASSERT_GT(id, kCascade);
    EXPECT_EQ(StoredCode(id), c.code);
    EXPECT_EQ(SelectedEntry(), c.made);
    // The ids follow the entries.
    const int32_t entry = dialog->GetTemplateBox()->GetSelection();
    EXPECT_EQ(dialog->GetTemplateIds().Get(entry - 1), id);
    EXPECT_EQ(Buttons(), "NRCDS-");  // neither current nor default
  }
  // Only the choice of the element changes what it uses: the line is as it was.
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*");
}

TEST_F(TriggerElementDialogTest, RenameAndDelete) {
  const int32_t mine = AddTemplate(kCascade, "Mine", "_emit mine");
  Open();
  SelectEntry("Mine");
  click(dialog->GetUseSelectedButton());
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\tMine\t");
  EXPECT_EQ(Buttons(), "NRCD-U");

  // Rename: the prompt starts from the name; the entry moves to its sorted place, the line follows.
  std::string shown;
  {
    tModalScripts scripts({[&](tDialog& prompt) {
                             shown = static_cast<tEditDialog&>(prompt).GetEdit()->GetText().Str();
                             type_name("MINE")(prompt);  // its own name again, in another case
                           },
                           type_name("Alpha")});
    click(dialog->GetRenameButton());
    ASSERT_EQ(scripts.Runs().size(), 2u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Rename Template");
  }
  EXPECT_EQ(shown, "Mine");
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Template  named 'MINE' already exists"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", "Alpha", kCascadeName}));
  EXPECT_EQ(SelectedEntry(), "Alpha");
  EXPECT_EQ(dialog->GetTemplateIds().Get(1), mine);
  EXPECT_EQ(TemplateId(kCascade, "Alpha"), mine);
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\tAlpha\t");

  // The default template can be neither renamed nor deleted.
  SelectEntry(kCascadeName);
  EXPECT_EQ(Buttons(), "N-C-SU");
  view->boxes.clear();
  {
    tModalScripts scripts;
    dialog->OnRename(nullptr, 0);  // past the disabled buttons
    dialog->OnDelete(nullptr, 0);
    EXPECT_TRUE(scripts.Runs().empty());
  }
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(TemplateNames(kCascade), (std::vector<std::string>{kCascadeName, "Alpha"}));

  // Delete asks first; Cancel keeps the template.
  SelectEntry("Alpha");
  view->boxes.clear();
  view->answers = {IDCANCEL};
  click(dialog->GetDeleteButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Template 'Alpha' ?"}));
  EXPECT_EQ(StoredCode(mine), "_emit mine");
  // OK deletes it; the element was using it, so it uses its default again.
  view->answers = {IDOK};
  click(dialog->GetDeleteButton());
  EXPECT_EQ(StoredCode(mine), "(gone)");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<None>", kCascadeName}));
  EXPECT_EQ(SelectedEntry(), kCascadeName);
  EXPECT_EQ(Lines()[0], "Delete Parent\tCascade\tMYSQL 5 Delete Parent Cascade\t*");
  EXPECT_EQ(CurrentOf(kCascade), kCascade);
  EXPECT_EQ(Buttons(), "N-C---");
}

TEST_F(TriggerElementDialogTest, CodeWindowEditsTheTemplate) {
  const int32_t mine = AddTemplate(kCascade, "Mine", "_emit mine");
  const std::string cascadeCode = StoredCode(kCascade);
  struct tCase {
    const char* name;
    std::string entry;
    bool doubleClick;  // on the element line instead of "Code..."
    bool escape;       // the window closed with Escape, else through its close box
    bool highlight;    // the setting SYNTAX_HIGHLIGHT: the source editor, else a plain edit control
    std::string title;
    bool readOnly;
    bool written;
  };
  // Escape is typed into the plain edit control: the source editor takes the Escape character
  // for itself, and its window never sees the key.
  const std::vector<tCase> cases = {
      {"the default template", kCascadeName, false, false, true,
       "Code of Template: MYSQL 5 Delete Parent Cascade  (Read Only)", true, false},
      {"own template, closed", "Mine", false, false, true, "Code of Template: Mine ", false, true},
      // This dialog keeps an edit whichever way the window was closed.
      {"own template, Escape", "Mine", false, true, false, "Code of Template: Mine ", false, true},
      {"double click on the line", "Mine", true, true, false, "Code of Template: Mine ", false, true},
  };
  Open();
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    view->SetIniSection("");
    view->WriteIniString("SYNTAX_HIGHLIGHT", c.highlight ? "on" : "off");
    SelectEntry(c.entry);
    const int32_t id = c.entry == "Mine" ? mine : kCascade;
    const std::string before = StoredCode(id);
    std::string shown;
    std::string typed;
    bool readOnly = false;
    tTextWindowScripts runs({[&](tTextWindow& window) {
      shown = window.GetText().Str();
      readOnly = window.IsReadOnly();
      if (!readOnly) window.InsertAtCaret("# edited\r\n", 0);
      typed = window.GetText().Str();
      if (c.escape)
        press_escape(window);
      else
        SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
    }});
    if (c.doubleClick)
      Notify(dialog->GetElementList(), LBN_DBLCLK);
    else
      click(dialog->GetCodeButton());
    ASSERT_EQ(runs.Runs().size(), 1u);
    EXPECT_EQ(runs.Runs()[0].caption, c.title);
    EXPECT_EQ(runs.Runs()[0].result, !c.escape);
    EXPECT_EQ(readOnly, c.readOnly);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(StoredCode(id), c.written ? typed : before);
  }
  EXPECT_EQ(StoredCode(kCascade), cascadeCode);
  EXPECT_EQ(StoredCode(mine).rfind("# edited\r\n# edited\r\n", 0), 0u) << StoredCode(mine);

  // Neither "Code..." nor the double click opens a window for the None entry.
  SelectEntry("<None>");
  tTextWindowScripts none;
  click(dialog->GetCodeButton());
  Notify(dialog->GetElementList(), LBN_DBLCLK);
  EXPECT_TRUE(none.Runs().empty());
}

TEST_F(TriggerElementDialogTest, PreviewRunsInTheFirstRelationshipsContext) {
  const int32_t mine = AddTemplate(kCascade, "Mine", "_emit mine");
  auto codeWindowKind = [&]() {
    std::string kind;
    tTextWindowScripts runs({[&](tTextWindow& window) {
      kind = dynamic_cast<tCodeWindow*>(&window) != nullptr ? "code window" : "text window";
      SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
    }});
    Open();
    SelectEntry("Mine");
    click(dialog->GetCodeButton());
    Close();
    return kind;
  };
  // No relationship: a plain text window, no preview.
  EXPECT_EQ(codeWindowKind(), "text window");

  AddEntity(101, "CUSTOMER");
  AddField(101, 1, {.id = 501, .name = "ID", .type = "", .key = true, .nullable = false});
  AddEntity(102, "ORDERS");
  AddField(102, 1, {.id = 502, .name = "NO", .type = "", .key = true, .nullable = false});
  AddTrigger(0, 102, {{"NAME", "CHILD_TRIGGER"}, {"EVENT", "AI"}});
  const int32_t parentTrigger = AddTrigger(0, 101, {{"NAME", "PARENT_TRIGGER"}, {"EVENT", "AI"}});
  AddRelation(301, 101, 102, '1', {}, {{"NAME", "PLACES"}});
  ASSERT_GT(parentTrigger, 0);
  model->CurrentObject = 0;
  model->CurrentTrigger = 0;
  EXPECT_EQ(codeWindowKind(), "code window");
  EXPECT_EQ(model->CurrentObject, 301);
  // The parent's first trigger (its own automatic ones may come first), never the child's.
  tRef<tDescriptor> trigger(model->GetEntTriggerById(model->CurrentTrigger));
  ASSERT_TRUE(trigger);
  EXPECT_EQ(field_long(trigger.Get(), "I_ENTITY"), 101);
  tRef<tEntTriggersDescr> parentTriggers(model->NewEntityTriggersDescr(101));
  tRef<tDescriptor> first(parentTriggers->GetItem(parentTriggers->First()));
  EXPECT_EQ(model->CurrentTrigger, field_long(first.Get(), "IDENTIFIER"));
  EXPECT_EQ(StoredCode(mine), "_emit mine");  // closed unchanged: nothing to write
}

// A template table that stays locked (another copy writing it): "New..." adds nothing and says
// nothing.
TEST_F(TriggerElementDialogTest, NewAddsNothingWhileTheTemplateTableStaysLocked) {
  Open();
  const std::vector<std::string> before = Entries();
  const std::string templateFile = dataFolder + "/ddtempl.dbf";
  tTableLockHolder other(templateFile);
  ASSERT_TRUE(other.Holding());
  {
    tModalScripts scripts({type_name("Mine")});
    click(dialog->GetNewButton());
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(view->boxes.empty());
  other.Release();
  EXPECT_EQ(TemplateNames(kCascade), (std::vector<std::string>{kCascadeName}));
}

// The menu command's entry: the dialog runs modally, holds "templsem" (shared with the
// referential-integrity dialog of a relationship) while it is open and lets it go, leaving the
// file, when it closes.
TEST_F(TriggerElementDialogTest, TheEntryRunsTheDialogWhileHoldingTheLock) {
  std::filesystem::remove(LockPath());
  bool sharedLockFree = true;
  std::string caption;
  tModalScripts scripts({[&](tDialog& shown) {
    caption = shown.GetText().Str();
    sharedLockFree = tTemplateTableLock(tTemplateTableLock::kTriggerElements).IsWritable();
    click(static_cast<tTriggerElementDialog&>(shown).GetCloseButton());
  }});
  EXPECT_EQ(run_trigger_element_dialog(nullptr, model.Get()), 1);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(caption, "Referential Integrity Trigger Elements");
  EXPECT_FALSE(sharedLockFree);
  EXPECT_TRUE(std::filesystem::exists(LockPath()));
  EXPECT_TRUE(tTemplateTableLock(tTemplateTableLock::kTriggerElements).IsWritable());
}

TEST_F(TriggerElementDialogTest, Grab) {
  AddTemplate(kCascade, "Mine", "_emit mine");
  tTriggerElementDialog& shown = Open();
  SelectEntry("Mine");
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  const tRect units = shown.DialogUnitsToArea(0, 0, 294, 160);
  EXPECT_NEAR(client.right - client.left, units.width, 2);
  EXPECT_NEAR(client.bottom - client.top, units.height, 2);

  const QImage image(QString::fromStdString(Grab(&shown, "trigger_element_dialog")));
  ASSERT_FALSE(image.isNull());
  auto ink = [&](const tRect& area) {
    int dark = 0;
    for (int y = area.y; y < area.y + area.height && y < image.height(); ++y)
      for (int x = area.x; x < area.x + area.width && x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  // The element lines and column titles, the chosen template's name, the buttons' captions.
  EXPECT_GT(ink(shown.DialogUnitsToArea(7, 7, 280, 63)), 400);
  EXPECT_GT(ink(shown.DialogUnitsToArea(7, 7, 50, 10)), 20);  // "Event"
  EXPECT_GT(ink(shown.DialogUnitsToArea(14, 88, 212, 10)), 20);
  EXPECT_GT(ink(shown.DialogUnitsToArea(183, 139, 104, 14)), 40);
}

// ---- Elements the installation delivers with gaps: a system numbering its elements 3, 51, 52
// and 99, an element without a default template, one whose current template is gone, one using
// none.

class TriggerElementRepairTest : public TriggerElementDialogTest {
 protected:
  static constexpr int32_t kThree = 9003;
  static constexpr int32_t kAudit = 9051;
  static constexpr int32_t kLog = 9052;
  static constexpr int32_t kUser = 9099;

  const char* Dbms() const override { return "ORACLE"; }
  // The system holds the test's elements only: the shipped ORACLE elements go first.
  void PrepareData() override { model_test::delete_rows(dataFolder + "/ddtrgelm", "DB", {"ORACLE"}); }
  void SetUp() override {
    TriggerElementDialogTest::SetUp();
    if (HasFatalFailure()) return;
    first = AddTemplate(kThree, "Cascade A", "_emit a");
    AddTemplate(kThree, "Cascade B", "_emit b");
    auditOne = AddTemplate(kAudit, "Audit One", "_emit 1");
    auditTwo = AddTemplate(kAudit, "Audit Two", "_emit 2");
    AddTemplate(kLog, "Log", "_emit log");
    AddTemplate(kUser, "User", "_emit user");
    struct tRow {
      int32_t id;
      int32_t number;
      const char* trigger;
      const char* element;
      int32_t defaultTemplate;
      int32_t currentTemplate;
    };
    tTableDescr* elements = tDataDict::GetSharedTable(kSharedTrgElm);
    ASSERT_NE(elements, nullptr);
    for (const tRow& row :
         {tRow{kThree, 3, "Delete Parent", "Cascade", 0, 0},
          tRow{kAudit, 51, "Insert Parent", "Audit", auditTwo, 99999},
          tRow{kLog, 52, "Insert Parent", "Log", 0, -1}, tRow{kUser, 99, "User", "Templates", 0, 0}})
      model_rows::add_row(elements, {{"IDENTIFIER", std::to_string(row.id)},
                                     {"DB", "ORACLE"},
                                     {"T_ELEMENT", std::to_string(row.number)},
                                     {"TRIGGER", row.trigger},
                                     {"ELEMENT", row.element},
                                     {"DEF_TEM_ID", std::to_string(row.defaultTemplate)},
                                     {"CUR_TEM_ID", std::to_string(row.currentTemplate)},
                                     {"DECLARATIV", "F"},
                                     {"USER", "F"}});
  }

  const std::vector<std::string> kLines = {"Delete Parent\tCascade\tCascade A\t*",
                                           "Insert Parent\tAudit\tAudit One\t", "Insert Parent\tLog\t\t"};
  int32_t first = 0;
  int32_t auditOne = 0;
  int32_t auditTwo = 0;
};

TEST_F(TriggerElementRepairTest, OpeningListsElementsBelow99AndRepairsTheirTemplates) {
  Open();
  EXPECT_EQ(Lines(), kLines);
  EXPECT_EQ(dialog->GetElementIds().Count(), 3);
  // No default: the first template became it (and, its current one being none of them, current).
  EXPECT_EQ(DefaultOf(kThree), first);
  EXPECT_EQ(CurrentOf(kThree), first);
  // A current template that is gone: the first one became current; the default stays.
  EXPECT_EQ(CurrentOf(kAudit), auditOne);
  EXPECT_EQ(DefaultOf(kAudit), auditTwo);
  // None in use stays none.
  EXPECT_EQ(CurrentOf(kLog), -1);
  SelectLine(3);
  EXPECT_EQ(SelectedEntry(), "<None>");
  EXPECT_EQ(Buttons(), "N----U");
}

// A second process holds "templsem": the dialog is read-only, shows what a writable one shows and
// writes nothing, neither the repairs of its opening nor code; choosing a template still works.
TEST_F(TriggerElementRepairTest, ReadOnlyWhileAnotherCopyHoldsTheLock) {
  ASSERT_TRUE(create_lock_file(LockPath()));
  tTableLockHolder other(LockPath());
  ASSERT_TRUE(other.Holding());
  const auto elementFiles = table_files(dataFolder, "ddtrgelm");
  const auto templateFiles = table_files(dataFolder, "ddtempl");
  ASSERT_EQ(elementFiles.size(), 2u);
  ASSERT_EQ(templateFiles.size(), 3u);

  Open();
  EXPECT_EQ(Caption(), "Referential Integrity Trigger Elements (Read Only)");
  EXPECT_EQ(Lines(), kLines);
  // "New..." and "Delete" stay disabled whatever is selected.
  for (int32_t line = 1; line <= 3; ++line) {
    SelectLine(line);
    for (const std::string& entry : Entries()) {
      SCOPED_TRACE(std::to_string(line) + " " + entry);
      SelectEntry(entry);
      const std::string state = Buttons();
      EXPECT_EQ(state[0], '-');
      EXPECT_EQ(state[3], '-');
    }
  }
  // Code is shown read-only, also for a template that is not the default.
  SelectLine(2);
  SelectEntry("Audit One");
  bool readOnly = false;
  {
    tTextWindowScripts runs({[&](tTextWindow& window) {
      readOnly = window.IsReadOnly();
      window.InsertAtCaret("# typed\r\n", 0);
      press_escape(window);
    }});
    click(dialog->GetCodeButton());
    ASSERT_EQ(runs.Runs().size(), 1u);
    EXPECT_EQ(runs.Runs()[0].caption, "Code of Template: Audit One  (Read Only)");
  }
  EXPECT_TRUE(readOnly);
  click(dialog->GetCloseButton());
  Close();
  EXPECT_EQ(table_files(dataFolder, "ddtrgelm"), elementFiles);
  EXPECT_EQ(table_files(dataFolder, "ddtempl"), templateFiles);

  // Choosing the element's template stays possible.
  Open();
  SelectLine(2);
  EXPECT_EQ(SelectedEntry(), "Audit One");
  EXPECT_EQ(Buttons(), "-RC--U");
  click(dialog->GetUseDefaultButton());
  EXPECT_EQ(CurrentOf(kAudit), auditTwo);
  EXPECT_EQ(Lines()[1], "Insert Parent\tAudit\tAudit Two\t*");
  EXPECT_EQ(SelectedEntry(), "Audit Two");
  SelectEntry("Audit One");
  EXPECT_EQ(Buttons(), "-RC-S-");
  click(dialog->GetUseSelectedButton());
  EXPECT_EQ(CurrentOf(kAudit), auditOne);
  EXPECT_EQ(Lines()[1], "Insert Parent\tAudit\tAudit One\t");
}

}  // namespace

}  // namespace trigger_element_dialog_test
