// The "Trigger Templates" dialog offscreen on a MYSQL 5 model of the installed tables with a
// user-template element (99) and the three elements whose current templates make a new
// template's code: a template made, renamed, its code edited and previewed through the real
// template engine, deleted; the code window's context trigger; the selection after deletes;
// lines whose template another copy deleted; a read-only dialog (its lock held by a second
// process) that leaves the shared table byte for byte as it was; a template table that stays
// locked; grabbed to PNG.

#include "codegen/templates/trigger_templates_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "app/script_host.h"
#include "app/text_windows.h"
#include "foundation/num_list.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/list_box.h"
#include "gui/text_window.h"
#include "gui/tool_bar.h"
#include "model/script_services.h"
#include "model/trig_template.h"
#include "platform/os/file_lock.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/table_lock_holder.h"
#include "tests/support/test_paths.h"

namespace trigger_templates_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::file_bytes;
using template_dialog_test::pump;

// The main view whose text window is the program's own: a modal text window at "notes_window".
class tTextWindowMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, int32_t, bool plain,
                      tSourceDoc* source) override {
    show_modal_text_window(AsView(), caption, text, readOnly, plain, source, "notes_window");
  }
};

// A prompt answer: the text typed, then OK (else the prompt is closed: Cancel); what the prompt
// showed is kept when asked.
tModalScripts::tScript type_name(const std::string& text, bool ok = true, std::string* shown = nullptr) {
  return [text, ok, shown](tDialog& dialog) {
    auto& prompt = static_cast<tEditDialog&>(dialog);
    if (shown != nullptr) *shown = prompt.GetEdit()->GetText().Str();
    prompt.GetEdit()->SetText(text.c_str());
    if (ok)
      prompt.GetOkButton()->Click();
    else
      dialog.SendClose();
  };
}

// Clicks the text window's tool button with that tooltip, as the mouse does; false when none.
bool click_tool(tTextWindow& window, const std::string& tip) {
  tToolBar* bar = window.GetToolBar();
  for (int32_t index = 0; index < bar->GetButtonCount(); ++index) {
    TBBUTTON entry{};
    SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&entry));
    tIconButton* button = bar->FindButton(entry.idCommand);
    if (button == nullptr || std::string(button->GetToolTipText().Str()) != tip) continue;
    tRect area{};
    if (!bar->GetButtonRect(index, area)) return false;
    const LPARAM at = MAKELPARAM(area.x + area.width / 2, area.y + area.height / 2);
    win32_post_input(bar->GetHandle(), WM_MOUSEMOVE, 0, at);
    win32_post_input(bar->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    win32_post_input(bar->GetHandle(), WM_LBUTTONUP, 0, at);
    pump();
    return true;
  }
  return false;
}

void close_window(tTextWindow& window) {
  SendMessageA(window.GetHandle(), WM_CLOSE, 0, 0);
}

class TriggerTemplatesDialogTest : public template_test::tTemplateTest {
 protected:
  static constexpr int32_t kUserElementId = 5099;

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    install_editor_views();
    view = std::make_unique<tTextWindowMainView>(temp / "dalvo.ini");
    previousScriptHost = set_script_host(&scriptHost);
    previousEngine = set_template_engine(&Engine());
    if (WithUserElement()) AddElement(kUserElementId, tTriggerTemplatesDialog::kTemplateElement, "");
    AddElement(5057, 57, "one");
    if (WithElement51()) AddElement(5051, 51, "two");
    AddElement(5059, 59, "three");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    set_template_engine(previousEngine);
    set_script_host(previousScriptHost);
    view.reset();
    tTemplateTest::TearDown();
  }
  virtual bool WithUserElement() const { return true; }
  virtual bool WithElement51() const { return true; }

  // A trigger element of the model's system, appended to the model's elements; with code, a
  // template of its own that is its current (and default) one.
  void AddElement(int32_t id, int32_t number, const std::string& code) {
    auto* elements = dynamic_cast<tTriggersDescr*>(model->GetTriggersDescr());
    ASSERT_NE(elements, nullptr);
    const int32_t record = elements->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> element(elements->GetItem(record));
    ASSERT_TRUE(put_field_long(element.Get(), "IDENTIFIER", id));
    ASSERT_TRUE(put_field_long(element.Get(), "T_ELEMENT", number));
    ASSERT_TRUE(put_field_text(element.Get(), "TRIGGER", "User"));
    element->Flush();
    if (code.empty()) return;
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), id));
    const int32_t row = templates->Append();
    ASSERT_GT(row, 0);
    tRef<tDescriptor> made(templates->GetItem(row));
    ASSERT_TRUE(put_field_text(made.Get(), "NAME", ("Element " + std::to_string(number)).c_str()));
    ASSERT_TRUE(put_field_text(made.Get(), "TEMPLATE", code.c_str()));
    made->Flush();
    const int32_t templateId = field_long(made.Get(), "IDENTIFIER");
    ASSERT_TRUE(put_field_long(element.Get(), "CUR_TEM_ID", templateId));
    ASSERT_TRUE(put_field_long(element.Get(), "DEF_TEM_ID", templateId));
    element->Flush();
  }
  // A user template appended as "New..." appends one; its identifier.
  int32_t AddTemplate(const std::string& name, const std::string& code) {
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), kUserElementId));
    const int32_t row = templates->Append();
    EXPECT_GT(row, 0);
    tRef<tDescriptor> made(templates->GetItem(row));
    put_field_text(made.Get(), "NAME", name.c_str());
    put_field_text(made.Get(), "TEMPLATE", code.c_str());
    made->Flush();
    return field_long(made.Get(), "IDENTIFIER");
  }
  // The user templates as stored: NAME -> TEMPLATE, and each one's I_ELEMENT.
  std::map<std::string, std::string> Stored(int32_t elementId = kUserElementId) {
    std::map<std::string, std::string> rows;
    tRef<tTrigTemplatesDescr> templates(new tTrigTemplatesDescr(model.Get(), elementId));
    for (int32_t record = templates->First(); record > 0; record = templates->Skip(record, 1)) {
      tRef<tDescriptor> row(templates->GetItem(record));
      tString code;
      row->GetField(code, row->FindText("TEMPLATE"));
      rows[tString(field_text(row.Get(), "NAME")).Str()] = code.Str();
    }
    return rows;
  }

  tTriggerTemplatesDialog& Open() {
    dialog.Reset(new tTriggerTemplatesDialog(nullptr, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> Lines() { return template_dialog_test::list_lines(dialog->GetList()); }
  void Select(int32_t line) {
    tListBox* list = dialog->GetList();
    list->SetSelection(line);
    SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->GetHandle()));
    pump();
  }
  // Delete, Rename and Code, as enabled now.
  std::vector<bool> LineButtons() {
    return {enabled(dialog->GetDeleteButton()), enabled(dialog->GetRenameButton()),
            enabled(dialog->GetCodeButton())};
  }
  std::string Grab(tWindow* window, const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(TEMPLATE_DIALOG_GRAB_FOLDER, ignored);
    const std::string path = std::string(TEMPLATE_DIALOG_GRAB_FOLDER) + "/" + name + ".png";
    EXPECT_TRUE(win32_grab_window(window->GetHandle(), path.c_str()));
    return path;
  }
  std::string DataFile(const std::string& name) const { return dataFolder + "/" + name; }

  std::unique_ptr<tTextWindowMainView> view;
  tAppScriptHost scriptHost;
  tScriptHost* previousScriptHost = nullptr;
  tTemplateEngine* previousEngine = nullptr;
  tRef<tTriggerTemplatesDialog> dialog;
};

TEST_F(TriggerTemplatesDialogTest, TemplateMadeRenamedEditedPreviewedAndDeleted) {
  tTriggerTemplatesDialog& shown = Open();
  char caption[64] = {};
  GetWindowTextA(shown.GetHandle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Trigger Templates");
  EXPECT_TRUE(shown.IsWritable());
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(enabled(shown.GetNewButton()));  // with no line selected
  EXPECT_EQ(LineButtons(), (std::vector<bool>{false, false, false}));

  // New: the name prompt, then the row with the three elements' codes.
  {
    tModalScripts prompts({type_name("Audit")});
    click(shown.GetNewButton());
    ASSERT_EQ(prompts.Runs().size(), 1u);
    EXPECT_EQ(prompts.Runs()[0].caption, "New Trigger Template");
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit"}));
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_EQ(LineButtons(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Audit", "one\r\ntwo\r\nthree"}}));
  const int32_t templateId = static_cast<int32_t>(shown.GetTemplateIds()->Get(0));
  tRef<tDescriptor> made(model->GetTrigTemplateById(templateId));
  ASSERT_TRUE(made);
  EXPECT_EQ(field_long(made.Get(), "I_ELEMENT"), kUserElementId);

  // Rename: the prompt starts from the name.
  {
    std::string shownName;
    tModalScripts prompts({type_name("Audit Trail", true, &shownName)});
    click(shown.GetRenameButton());
    EXPECT_EQ(shownName, "Audit");
    ASSERT_EQ(prompts.Runs().size(), 1u);
    EXPECT_EQ(prompts.Runs()[0].caption, "Rename Template");
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit Trail"}));
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Audit Trail", "one\r\ntwo\r\nthree"}}));

  // Code: a trigger that uses the template gives Preview its context; the preview runs the
  // window's text through the template engine and shows the result in the program's own window.
  AddEntity(101, "ORDERS");
  AddTrigger(9001, 101, {{"NAME", "TR_FIRST"}, {"EVENT", "AI"}, {"ACTION", "T"}});
  const int32_t user = AddTrigger(
      9002, 101,
      {{"NAME", "TR_AUDIT"}, {"EVENT", "AU"}, {"ACTION", "T"}, {"I_TEMPLATE", std::to_string(templateId)}});
  const std::string script = "_emit \"-- audit of [_attr DDTRG [_get_trigger [_cur_trigger]] NAME]\"";
  std::string codeTitle, codeShown, previewCaption, previewText, codeGrab;
  bool isCodeWindow = false;
  tTextWindowScripts windows({[&](tTextWindow& w) {
                                codeTitle = tString(static_cast<tWindow&>(w).GetText()).Str();
                                codeShown = w.GetText().Str();
                                isCodeWindow = dynamic_cast<tCodeWindow*>(&w) != nullptr;
                                w.ClearText();
                                w.AppendText(script.c_str());
                                pump();
                                codeGrab = Grab(&w, "trigger_template_code_window");
                                EXPECT_TRUE(click_tool(w, "Preview"));
                                close_window(w);
                              },
                              [&](tTextWindow& w) {
                                previewCaption = tString(static_cast<tWindow&>(w).GetText()).Str();
                                previewText = w.GetText().Str();
                                EXPECT_TRUE(w.IsReadOnly());
                                close_window(w);
                              }});
  click(shown.GetCodeButton());
  ASSERT_EQ(windows.Runs().size(), 2u);
  EXPECT_EQ(codeTitle, "Code of Template: Audit Trail ");
  EXPECT_EQ(codeShown, "one\r\ntwo\r\nthree");
  EXPECT_TRUE(isCodeWindow);
  EXPECT_FALSE(QImage(QString::fromStdString(codeGrab)).isNull());
  EXPECT_EQ(model->CurrentTrigger, user);
  EXPECT_EQ(previewCaption, "Preview");
  EXPECT_EQ(previewText, "-- audit of TR_AUDIT");
  EXPECT_TRUE(boxes.Shown().empty());  // no template error
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Audit Trail", script}}));

  const QImage image(QString::fromStdString(Grab(&shown, "trigger_templates_dialog")));
  ASSERT_FALSE(image.isNull());
  // The list's first line: the selection's bar with the name in light letters on it.
  const tRect list = shown.DialogUnitsToArea(14, 18, 103, 10);
  int bar = 0;
  int letters = 0;
  for (int y = list.y + 2; y < list.y + list.height && y < image.height(); ++y)
    for (int x = list.x + 2; x < list.x + list.width - 2 && x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qBlue(pixel) > qRed(pixel) + 60) ++bar;
      if (qGray(pixel) > 200) ++letters;
    }
  EXPECT_GT(bar, 300);
  EXPECT_GT(letters, 20);

  // Delete, confirmed.
  view->answers = {IDOK};
  click(shown.GetDeleteButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Delete Template 'Audit Trail' ?"}));
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(shown.GetTemplateIds()->Count(), 0);
  EXPECT_EQ(LineButtons(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Stored().empty());
  tRef<tDescriptor> gone(model->GetTrigTemplateById(templateId));
  EXPECT_FALSE(gone);
}

TEST_F(TriggerTemplatesDialogTest, CodeWindowContextAndAnswers) {
  const int32_t used = AddTemplate("Used", "-- used");
  AddTemplate("Unused", "-- unused");
  struct tCase {
    const char* name;
    bool triggers;
    int32_t line;
    bool escape;
    int32_t currentTrigger;  // 0: left as it was; -1: the model's first trigger
    bool preview;
    std::string stored;
  };
  const std::vector<tCase> cases = {
      {"no triggers: a plain window", false, 1, false, 0, false, "-- used\r\n-- edit"},
      {"the trigger that uses it", true, 1, false, 9102, true, "-- used\r\n-- edit\r\n-- edit"},
      {"used by none: the first trigger", true, 2, false, -1, true, "-- unused\r\n-- edit"},
      {"Escape drops the edit", true, 2, true, -1, true, "-- unused\r\n-- edit"},
  };
  bool triggersMade = false;
  int32_t first = 0;  // the lowest identifier: the triggers' order
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.triggers && !triggersMade) {
      AddEntity(101, "ORDERS");
      AddTrigger(9101, 101, {{"NAME", "TR_A"}, {"EVENT", "AI"}, {"ACTION", "T"}});
      AddTrigger(9102, 101,
                 {{"NAME", "TR_B"}, {"EVENT", "AU"}, {"ACTION", "T"}, {"I_TEMPLATE", std::to_string(used)}});
      triggersMade = true;
      std::vector<int32_t> ids;
      for (const std::string& id : Column(model_rows::kTrg, "IDENTIFIER")) ids.push_back(std::stoi(id));
      ASSERT_FALSE(ids.empty());
      first = *std::min_element(ids.begin(), ids.end());
    }
    model->CurrentTrigger = 0;
    tTriggerTemplatesDialog& shown = Open();
    Select(c.line);
    bool preview = false;
    tTextWindowScripts windows({[&](tTextWindow& w) {
      preview = dynamic_cast<tCodeWindow*>(&w) != nullptr;
      w.AppendText("\r\n-- edit");
      if (c.escape)
        w.OnKeyDown(tKeyStroke::FromCode(tTextWindow::kEscapeKey), nullptr);
      else
        close_window(w);
    }});
    // A double click on the line opens the code as the button does.
    SendMessageA(shown.GetHandle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(shown.GetList()->GetHandle()), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(shown.GetList()->GetHandle()));
    pump();
    ASSERT_EQ(windows.Runs().size(), 1u);
    EXPECT_EQ(preview, c.preview);
    EXPECT_EQ(model->CurrentTrigger, c.currentTrigger == -1 ? first : c.currentTrigger);
    EXPECT_EQ(Stored()[c.line == 1 ? "Used" : "Unused"], c.stored);
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

TEST_F(TriggerTemplatesDialogTest, SelectionAfterDeletes) {
  for (const char* name : {"A", "B", "C"}) AddTemplate(name, "");
  tTriggerTemplatesDialog& shown = Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);

  // Cancel keeps it.
  view->answers = {IDCANCEL};
  click(shown.GetDeleteButton());
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Stored().size(), 3u);

  struct tStep {
    int32_t select;
    std::vector<std::string> lines;
    int32_t selectedAfter;
  };
  for (const tStep& step : std::vector<tStep>{{2, {"A", "C"}, 2},  // the line at the old position
                                              {2, {"A"}, 1},       // past the end: the new last line
                                              {1, {}, 0}}) {       // the only line: no selection
    SCOPED_TRACE(step.lines.size());
    Select(step.select);
    view->answers = {IDOK};
    click(shown.GetDeleteButton());
    EXPECT_EQ(Lines(), step.lines);
    EXPECT_EQ(shown.GetList()->GetSelection(), step.selectedAfter);
    EXPECT_EQ(shown.GetTemplateIds()->Count(), static_cast<int32_t>(step.lines.size()));
    EXPECT_EQ(Stored().size(), step.lines.size());
  }
  EXPECT_EQ(LineButtons(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(enabled(shown.GetNewButton()));
}

TEST_F(TriggerTemplatesDialogTest, NamesAreRefusedAgainstTheSet) {
  AddTemplate("abc", "");
  AddTemplate("Other", "");
  tTriggerTemplatesDialog& shown = Open();
  // Rename abc to ABC: its own name, in another case, is refused; a padded copy of a name too.
  std::string again;
  tModalScripts prompts({type_name("ABC"), type_name(" other ", true, &again), type_name("", false)});
  click(shown.GetRenameButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Template  named 'ABC' already exists",
                                                   "Template  named ' other ' already exists"}));
  EXPECT_EQ(again, "ABC");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "Other"}));
  EXPECT_EQ(Stored().count("abc"), 1u);

  // New with a name the set holds, then Cancel: nothing is added.
  view->boxes.clear();
  tModalScripts newPrompts({type_name("OTHER"), type_name("", false)});
  click(shown.GetNewButton());
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Template  named 'OTHER' already exists"}));
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(TriggerTemplatesDialogTest, LinesWhoseTemplateAnotherCopyDeleted) {
  AddTemplate("Gone", "-- gone");
  tTriggerTemplatesDialog& shown = Open();
  ASSERT_EQ(Lines(), (std::vector<std::string>{"Gone"}));
  {
    tRef<tTrigTemplatesDescr> other(new tTrigTemplatesDescr(model.Get(), kUserElementId));
    const int32_t record = other->FindByName("Gone");
    ASSERT_GT(record, 0);
    ASSERT_TRUE(other->DeleteAt(record));
  }
  tModalScripts prompts;
  tTextWindowScripts windows;
  for (tWindow* button : {shown.GetRenameButton(), shown.GetDeleteButton(), shown.GetCodeButton()})
    click(button);
  EXPECT_TRUE(prompts.Runs().empty());
  EXPECT_TRUE(windows.Runs().empty());
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Gone"}));
}

TEST_F(TriggerTemplatesDialogTest, ReadOnlyWhileAnotherCopyHoldsTheLockAndWritesNothing) {
  AddTemplate("Audit", "-- audit");
  AddEntity(101, "ORDERS");
  AddTrigger(9201, 101, {{"NAME", "TR_A"}, {"EVENT", "AI"}, {"ACTION", "T"}});
  const std::string lockFile = DataFile("trmplsem");
  ASSERT_TRUE(create_lock_file(lockFile));
  tTableLockHolder otherCopy(lockFile);
  ASSERT_TRUE(otherCopy.Holding());
  const std::vector<std::string> files = {"ddtempl.dbf",  "ddtempl.FPT",  "ddtempl.CDX",
                                          "ddtrgelm.dbf", "ddtrgelm.CDX", "globids.dbf"};
  std::map<std::string, std::string> before;
  for (const std::string& file : files) before[file] = file_bytes(DataFile(file));

  tTriggerTemplatesDialog& shown = Open();
  EXPECT_FALSE(shown.IsWritable());
  char caption[64] = {};
  GetWindowTextA(shown.GetHandle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Trigger Templates");  // the caption does not change
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit"}));
  EXPECT_FALSE(enabled(shown.GetNewButton()));
  EXPECT_EQ(LineButtons(), (std::vector<bool>{false, false, true}));
  Grab(&shown, "trigger_templates_dialog_read_only");

  // The code shows read-only; whatever the window holds is not written.
  std::string title;
  bool readOnly = false;
  tTextWindowScripts windows({[&](tTextWindow& w) {
    title = tString(static_cast<tWindow&>(w).GetText()).Str();
    readOnly = w.IsReadOnly();
    w.AppendText("\r\n-- typed");
    close_window(w);
  }});
  click(shown.GetCodeButton());
  ASSERT_EQ(windows.Runs().size(), 1u);
  EXPECT_EQ(title, "Code of Template: Audit  (Read Only)");
  EXPECT_TRUE(readOnly);

  // The writing commands refuse even when reached past their disabled buttons.
  tModalScripts prompts({type_name("New one"), type_name("Renamed")});
  view->answers = {IDOK};
  shown.OnNew();
  shown.OnRename();
  shown.OnDelete();
  EXPECT_TRUE(prompts.Runs().empty());
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Audit"}));

  dialog->Kill();
  dialog.Reset(nullptr);
  for (const std::string& file : files) EXPECT_TRUE(file_bytes(DataFile(file)) == before[file]) << file;
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Audit", "-- audit"}}));

  // Once the other copy let go, the dialog opened again is writable.
  otherCopy.Release();
  EXPECT_TRUE(Open().IsWritable());
}

TEST_F(TriggerTemplatesDialogTest, TemplateTableThatStaysLockedAddsNothing) {
  tTableLockHolder otherCopy(DataFile("ddtempl.dbf"));
  ASSERT_TRUE(otherCopy.Holding());
  tTriggerTemplatesDialog& shown = Open();
  tModalScripts prompts({type_name("Audit")});
  click(shown.GetNewButton());
  EXPECT_EQ(prompts.Runs().size(), 1u);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(shown.GetTemplateIds()->Count(), 0);
  EXPECT_TRUE(view->boxes.empty());
  otherCopy.Release();
  EXPECT_TRUE(Stored().empty());
}

// A system without the element 51: its part of a new template's code is empty.
class TriggerTemplatesWithoutElement51Test : public TriggerTemplatesDialogTest {
 protected:
  bool WithElement51() const override { return false; }
};

TEST_F(TriggerTemplatesWithoutElement51Test, NewTemplateCodeLeavesTheMissingPartEmpty) {
  tTriggerTemplatesDialog& shown = Open();
  tModalScripts prompts({type_name("Audit")});
  click(shown.GetNewButton());
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Audit", "one\r\n\r\nthree"}}));
}

// A system without the user-template element.
class TriggerTemplatesWithoutUserElementTest : public TriggerTemplatesDialogTest {
 protected:
  bool WithUserElement() const override { return false; }
};

TEST_F(TriggerTemplatesWithoutUserElementTest, EmptyListAndTemplatesOfNoElement) {
  tTriggerTemplatesDialog& shown = Open();
  EXPECT_TRUE(Lines().empty());
  tModalScripts prompts({type_name("Loose")});
  click(shown.GetNewButton());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Loose"}));
  EXPECT_EQ(Stored(-1).size(), 1u);
  dialog->Kill();
  dialog.Reset(nullptr);
  Open();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Loose"}));  // listed again the next time
}

TEST_F(TriggerTemplatesDialogTest, EntryRunsAndReleasesTheLock) {
  tModalScripts closeAtOnce({[](tDialog& shown) {
    EXPECT_EQ(shown.ClassId(), tTriggerTemplatesDialog::kClassId);
    click(static_cast<tTriggerTemplatesDialog&>(shown).GetCloseButton());
  }});
  EXPECT_EQ(run_trigger_templates_dialog(nullptr, model.Get()), 1);
  ASSERT_EQ(closeAtOnce.Runs().size(), 1u);
  EXPECT_EQ(closeAtOnce.Runs()[0].caption, "Trigger Templates");
  EXPECT_TRUE(std::filesystem::exists(DataFile("trmplsem")));  // left in the folder
  tFileLock free;
  EXPECT_EQ(free.Lock(DataFile("trmplsem")), tFileLock::tResult::kLocked);
}

}  // namespace

}  // namespace trigger_templates_dialog_test
