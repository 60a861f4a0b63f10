// The Settings sheet of the main frame and its pages without a model: the tabs and their help
// topics, OK applying every page and Cancel or the sheet's frame changing nothing; the General
// page's list of database systems over a small DDDBMS and its width of descriptions; the Editors
// page's fonts, colours and token styles through the scripted common dialogs; the Path page's
// words; the Action Colors page's choices; the Display page's rules; and each page's look.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "app/settings/preferences_action_color_dialog.h"
#include "app/settings/preferences_display_dialog.h"
#include "app/settings/preferences_editors_dialog.h"
#include "app/settings/preferences_general_dialog.h"
#include "app/settings/preferences_path_dialog.h"
#include "app/startup/messages_pane.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/combo_box.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/edit.h"
#include "gui/font.h"
#include "gui/list_box.h"
#include "gui/pen.h"
#include "gui/rich_edit.h"
#include "gui/text/message_box.h"
#include "gui/text_window.h"
#include "model/globals.h"
#include "model/path.h"
#include "platform/win32/profile.h"
#include "platform/win32/test_seam.h"
#include "tests/app/settings_sheet_support.h"
#include "tests/app/shell_test_support.h"
#include "tests/model/model_test_support.h"

namespace settings_sheet_test {

namespace {

using namespace settings_sheet;

// A diagram document that counts how often its boxes are laid out again.
class tCountingDiagram : public tErdCad {
 public:
  explicit tCountingDiagram(tResourceManager* styles) : tErdCad(tRect{0, 0, 4000, 4000}, styles) {}
  void RelayoutBoxes() override { ++relayouts; }
  int relayouts = 0;
};

// A diagram window of the frame over a counting document; it records its scroll-bar switch.
class tTestDiagramWindow : public tDalvoMDIView {
 public:
  tTestDiagramWindow(tDalvoView* frame, tResourceManager* styles) : tDalvoMDIView(frame, true) {
    document.Reset(new tCountingDiagram(styles));
    perspective.Reset(new tCadPerspective({0, 0, 4000, 4000}, {0, 0, 300, 200}));
    canvas.Reset(new tCadView(document.Get(), perspective.Get(), {0, 0, 300, 200}, this));
    diagram.Reset(new tErdView(canvas.Get()));
  }
  void Cleanup() override {
    if (IsCleanedUp()) return;
    diagram.Reset(nullptr);
    if (canvas) canvas->Kill();
    canvas.Reset(nullptr);
    tDalvoMDIView::Cleanup();
  }
  tErdView* AsErdView() override { return diagram.Get(); }
  void ShowScrollBars(bool on) override { scrollBars.push_back(on); }
  tRef<tCountingDiagram> document;
  tRef<tCadPerspective> perspective;
  tRef<tCadView> canvas;
  tRef<tErdView> diagram;
  std::vector<bool> scrollBars;
};

class SettingsSheetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    home.MakeDir("data");
    home.MakeDir("work");
    globals.Reset(new tGlobals((Path("data") + "/").c_str(), Path("work").c_str()));
    previousGlobals = program_globals();
    set_program_globals(globals.Get());
  }
  void TearDown() override {
    for (tTestDiagramWindow* window : windows) window->Kill();
    windows.clear();
    ShellTest::TearDown();
    win32_remove_script();
    set_program_globals(previousGlobals);
  }
  // DDDBMS in the data folder: DB, ACTIVE.
  void WriteDbmsTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    const std::string table = Path("data") + "/DDDBMS";
    model_test::clear_errors();  // the table engine started
    ASSERT_TRUE(
        model_test::create_table(table, {{"DB", 'C', 30}, {"ACTIVE", 'L', 1}, {"S_COUNTER", 'L', 1}}, {}));
    for (const auto& [db, active] : rows) model_test::append_row(table, {{"DB", db}, {"ACTIVE", active}});
  }
  tTestDiagramWindow* OpenDiagramWindow(tDalvoView& view) {
    auto* window = new tTestDiagramWindow(&view, view.GetStyles());
    window->Show();
    SendMessageA(view.GetClient()->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->GetHandle()),
                 0);
    windows.push_back(window);
    pump_gui();
    return window;
  }

  tRef<tGlobals> globals;
  tGlobals* previousGlobals = nullptr;
  std::vector<tTestDiagramWindow*> windows;
};

TEST_F(SettingsSheetTest, FiveTabsWhoseHelpFollowsThePageShown) {
  tDalvoView& view = Open();
  std::vector<uint32_t> topics;
  std::vector<std::string> titles;
  std::string caption;
  const std::vector<tModalRun> runs = run_settings(view, [&](tPropertySheetDialog& sheet) {
    caption = sheet.GetText().Str();
    titles = tab_titles(sheet);
    topics.push_back(sheet.GetHelpContext32());
    for (int32_t tab : {1, 2, 3, 4, 0}) {
      show_tab(sheet, tab);
      topics.push_back(sheet.GetHelpContext32());
      EXPECT_FALSE(sheet.GetPage(tab + 1)->IsHidden());
    }
    click(static_cast<tPreferencesPage*>(sheet.GetPage(1))->GetCancelButton());
  });
  EXPECT_EQ(caption, "Settings");
  EXPECT_EQ(titles, (std::vector<std::string>{"General", "Editors", "Action Colors", "Path", "Display"}));
  EXPECT_EQ(topics, (std::vector<uint32_t>{340, 341, 345, 342, 343, 340}));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].result, 0);
}

// Something changed on every page; how the sheet ends decides whether any of it stays.
TEST_F(SettingsSheetTest, OkAppliesEveryPageCancelAndTheFramesCloseChangeNothing) {
  struct tCase {
    const char* name;
    std::function<void(tPropertySheetDialog&)> end;
    bool applied;
  };
  const std::vector<tCase> cases = {
      {"OK on the General page",
       [](tPropertySheetDialog& s) { click(static_cast<tPreferencesPage*>(s.GetPage(1))->GetOkButton()); },
       true},
      {"OK on the Display page",
       [](tPropertySheetDialog& s) { click(static_cast<tPreferencesPage*>(s.GetPage(5))->GetOkButton()); },
       true},
      {"Cancel",
       [](tPropertySheetDialog& s) {
         click(static_cast<tPreferencesPage*>(s.GetPage(3))->GetCancelButton());
       },
       false},
      {"the sheet's frame closed",
       [](tPropertySheetDialog& s) {
         s.SendClose();
         pump_gui();
       },
       false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tDalvoView& view = Open();
    view.Settings().vertex_width = 100;  // the last case's frame wrote its own
    tTestDiagramWindow* diagram = OpenDiagramWindow(view);
    tResourceManager* styles = view.GetStyles();
    tClassX* const actionBrush = styles->GetResource(75);
    tClassX* const textFont = styles->GetResource(66);
    const tShellSettings before = view.Settings();
    const tTokenStyleList tokensBefore = *view.GetTokenStyles();
    win32_install_script({{"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(10, 20, 30))}},
                          {"ChooseFont", 1, "", {"Liberation Serif"}, {140, 400, 0, 0, 0, 0x0000FF}},
                          {"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(1, 2, 3))}}});
    const std::vector<tModalRun> runs = run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* general = find_page<tPreferencesGeneralDialog>(sheet);
      click(general->GetCheckBox("confirm_view"));
      general->GetWidthEdit()->SetText("250");
      auto* editors = find_page<tPreferencesEditorsDialog>(sheet);
      editors->GetExternalEdit()->SetText("/opt/editor");
      editors->OnTokenColor(nullptr, 0);
      editors->ChooseTextEditorFont();
      auto* colours = find_page<tPreferencesActionColorDialog>(sheet);
      colours->GetActionList()->SetSelection(2);
      colours->OnSelectColor(nullptr, 0);
      find_page<tPreferencesPathDialog>(sheet)->GetEdit(0)->SetText("A");
      auto* display = find_page<tPreferencesDisplayDialog>(sheet);
      display->GetGridWidthEdit()->SetText("25");
      click(display->GetSnapBox());
      c.end(sheet);
    });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].result, c.applied ? 1 : 0);
    const tShellSettings& s = view.Settings();
    if (c.applied) {
      EXPECT_EQ(s.confirm_view, !before.confirm_view);
      EXPECT_EQ(s.vertex_width, 250);
      EXPECT_EQ(std::string(s.external_editor.Str()), "/opt/editor");
      EXPECT_EQ(std::string(s.first_article.Str()), "A");
      EXPECT_EQ(s.grid_x, 25);
      EXPECT_EQ(s.snap_to_grid, !before.snap_to_grid);
      EXPECT_EQ((*view.GetTokenStyles())[0].colour, RGB(10, 20, 30));
      EXPECT_EQ(static_cast<tBrush*>(styles->GetResource(75))->GetColor(), RGB(1, 2, 3));
      EXPECT_NE(styles->GetResource(66), textFont);
      EXPECT_EQ(std::string(path_syntax().firstArticle.Str()), "A");
      EXPECT_EQ(diagram->document->relayouts, 1);
      EXPECT_EQ(diagram->scrollBars, std::vector<bool>{s.scrollbars});
    } else {
      EXPECT_EQ(s.confirm_view, before.confirm_view);
      EXPECT_EQ(s.vertex_width, before.vertex_width);
      EXPECT_EQ(std::string(s.external_editor.Str()), std::string(before.external_editor.Str()));
      EXPECT_EQ(std::string(s.first_article.Str()), std::string(before.first_article.Str()));
      EXPECT_EQ(s.grid_x, before.grid_x);
      EXPECT_EQ(s.snap_to_grid, before.snap_to_grid);
      EXPECT_EQ((*view.GetTokenStyles())[0].colour, tokensBefore[0].colour);
      EXPECT_EQ(styles->GetResource(75), actionBrush);
      EXPECT_EQ(styles->GetResource(66), textFont);
      EXPECT_EQ(diagram->document->relayouts, 0);
      EXPECT_TRUE(diagram->scrollBars.empty());
    }
    for (tTestDiagramWindow* window : windows) window->Kill();
    windows.clear();
    set_path_syntax(tPathSyntax{"The", "the", "this", "of", "of", ""});
  }
}

TEST_F(SettingsSheetTest, TheDatabaseListHoldsTheActiveSupportedSystemsOfTheDataFolder) {
  WriteDbmsTable(
      {{"VFP", "T"}, {"FOXPRO", "T"}, {"NOSUCHDB", "T"}, {"DB2", "F"}, {" sybase ", "T"}, {"ORACLE", "T"}});
  struct tCase {
    const char* stored;
    const char* typed;  // into the box's edit before OK; null: nothing typed
    const char* shown;
    const char* storedAfterOk;
  };
  const tCase cases[] = {
      {"VFP", nullptr, "VFP", "VFP"},
      {"INFORMIX", nullptr, "ORACLE", "ORACLE"},  // not in the list: the first item
      {"vfp", nullptr, "ORACLE", "ORACLE"},       // the match is exact
      {"SYBASE", "MY OWN", "SYBASE", "SYBASE"},   // typed text is never stored
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.stored);
    tDalvoView& view = Open();
    view.Settings().default_dbms = c.stored;
    std::vector<std::string> items;
    std::string shown;
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      tEditComboBox* box = find_page<tPreferencesGeneralDialog>(sheet)->GetDbmsBox();
      for (int32_t position = 1; position <= box->GetCount(); ++position)
        items.emplace_back(box->GetItemText(position).Str());
      shown = box->GetItemText(box->GetSelection()).Str();
      if (c.typed != nullptr) box->GetEdit()->SetText(c.typed);
      click(find_page<tPreferencesGeneralDialog>(sheet)->GetOkButton());
    });
    EXPECT_EQ(items, (std::vector<std::string>{"ORACLE", "SYBASE", "VFP"}));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(std::string(view.Settings().default_dbms.Str()), c.storedAfterOk);
  }
}

TEST_F(SettingsSheetTest, WithoutADatabaseTableTheListIsEmptyAndTheDefaultStays) {
  tDalvoView& view = Open();
  view.Settings().default_dbms = "ORACLE";
  int32_t count = -1;
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    count = find_page<tPreferencesGeneralDialog>(sheet)->GetDbmsBox()->GetCount();
    click(find_page<tPreferencesGeneralDialog>(sheet)->GetOkButton());
  });
  EXPECT_EQ(count, 0);
  EXPECT_EQ(std::string(view.Settings().default_dbms.Str()), "ORACLE");
}

// The width is kept within the bounds the settings load gives it; a changed width lays out every
// open diagram once, an unchanged one touches none.
TEST_F(SettingsSheetTest, TheWidthOfDescriptionsIsClampedAndRelaysTheDiagramsOnlyWhenChanged) {
  const struct {
    const char* typed;
    int32_t stored;
  } cases[] = {{"", 20}, {"abc", 20}, {"-5", 20}, {"5", 20}, {"300", 300}, {"1500", 1000}, {" 100", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tDalvoView& view = Open();
    view.Settings().vertex_width = 100;
    tTestDiagramWindow* first = OpenDiagramWindow(view);
    tTestDiagramWindow* second = OpenDiagramWindow(view);
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* general = find_page<tPreferencesGeneralDialog>(sheet);
      general->GetWidthEdit()->SetText(c.typed);
      click(general->GetOkButton());
    });
    EXPECT_EQ(view.Settings().vertex_width, c.stored);
    const int expected = c.stored != 100 ? 1 : 0;
    EXPECT_EQ(first->document->relayouts, expected);
    EXPECT_EQ(second->document->relayouts, expected);
    for (tTestDiagramWindow* window : windows) window->Kill();
    windows.clear();
  }
}

TEST_F(SettingsSheetTest, EditorsFontsKeepTheirOwnUntilChosenAndReachTheStylesOnOk) {
  tDalvoView& view = Open();
  tResourceManager* styles = view.GetStyles();
  tClassX* const codeFont = styles->GetResource(70);
  const COLORREF codeColour = static_cast<tPen*>(styles->GetResource(71))->GetColor();
  win32_install_script({{"ChooseFont", 0, ""},
                        {"ChooseFont", 1, "", {"Liberation Mono"}, {120, 700, 0, 0, 0, 0x0000FF}},
                        {"ChooseFont", 0, ""}});
  std::vector<bool> keptAfterCancel;
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    auto* editors = find_page<tPreferencesEditorsDialog>(sheet);
    tFont* textFont = editors->GetTextFont();
    const int32_t textColour = editors->GetTextFontColor();
    editors->ChooseTextEditorFont();  // cancelled
    keptAfterCancel = {editors->GetTextFont() == textFont, editors->GetTextFontColor() == textColour};
    editors->ChooseCodeEditorFont();  // chosen
    editors->ChoosePrintFont();       // cancelled
    click(editors->GetOkButton());
  });
  EXPECT_EQ(keptAfterCancel, (std::vector<bool>{true, true}));
  ASSERT_EQ(win32_script_answers_left(), 0);
  auto* chosen = dynamic_cast<tFont*>(styles->GetResource(70));
  ASSERT_NE(chosen, nullptr);
  EXPECT_NE(chosen, codeFont);
  EXPECT_STREQ(chosen->GetLogFont()->lfFaceName, "Liberation Mono");
  EXPECT_EQ(static_cast<tPen*>(styles->GetResource(71))->GetColor(), 0x0000FFu);
  EXPECT_NE(codeColour, 0x0000FFu);
  ASSERT_NE(view.GetEditorFont(), nullptr);
  EXPECT_STREQ(view.GetEditorFont()->GetLogFont()->lfFaceName, "Liberation Mono");
  EXPECT_EQ(view.GetEditorFontValue(), 0x0000FF);
  // Every entry the page stores is a pen of style 0 and width 0 at the colour entries.
  for (int32_t index : {67, 71, 73}) {
    auto* pen = dynamic_cast<tPen*>(styles->GetResource(index));
    ASSERT_NE(pen, nullptr) << index;
    EXPECT_EQ(pen->GetStyle(), 0u) << index;
  }
  for (int32_t index : {66, 70, 72})
    EXPECT_NE(dynamic_cast<tFont*>(styles->GetResource(index)), nullptr) << index;
}

// A messages window over a real text window holding a rich edit, as the program's own does.
class tTextMessagesPane : public tMessagesPane {
 public:
  explicit tTextMessagesPane(tView* frame)
      : window_(
            new tTextWindow(frame, "Dalvo Messages", tRect{340, 280, 300, 200}, true, true, false, true)) {}
  ~tTextMessagesPane() override { window_->Kill(); }
  void Append(const tStr& text) override { window_->AppendText(text); }
  void Clear() override { window_->ClearText(); }
  void Show() override {}
  tTextWindow* GetWindow() override { return window_.Get(); }
  tRect GetNormalArea() override { return tRect{340, 280, 300, 200}; }

 private:
  tRef<tTextWindow> window_;
};

std::unique_ptr<tMessagesPane> make_text_messages_pane(tView* frame, const tRect&) {
  return std::make_unique<tTextMessagesPane>(frame);
}

// The messages window takes the text-window font on OK once its button was used, even when the
// font dialog was cancelled, and keeps its text; otherwise it is left alone.
TEST_F(SettingsSheetTest, TheMessagesWindowTakesTheTextFontOnceItsButtonWasUsed) {
  const tMessagesPaneMaker previous = set_messages_pane_maker(make_text_messages_pane);
  for (const bool buttonUsed : {true, false}) {
    SCOPED_TRACE(buttonUsed ? "button used, dialog cancelled" : "button not used");
    tDalvoView& view = Open();
    ASSERT_EQ(view.FindMessagesWindow(), nullptr);  // never made by the question
    view.AddMessageLine("First line");
    tTextWindow* messages = view.FindMessagesWindow();
    ASSERT_NE(messages, nullptr);
    auto* rich = dynamic_cast<tRichEdit*>(messages->GetTextControl());
    ASSERT_NE(rich, nullptr);
    tRef<tFont> other(new tFont(FF_ROMAN, "Liberation Serif", 0, 30, true, false, false, false));
    rich->SetCharFormat(other.Get(), RGB(0, 0, 0), false);
    const std::string text = messages->GetText().Str();
    auto* textFont = dynamic_cast<tFont*>(view.GetStyles()->GetResource(66));
    ASSERT_NE(textFont, nullptr);
    ASSERT_STRNE(textFont->GetLogFont()->lfFaceName, "Liberation Serif");
    const std::string expectedFace = buttonUsed ? textFont->GetLogFont()->lfFaceName : "Liberation Serif";
    win32_install_script({{"ChooseFont", 0, ""}});
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* editors = find_page<tPreferencesEditorsDialog>(sheet);
      if (buttonUsed) editors->ChooseTextEditorFont();
      click(editors->GetOkButton());
    });
    COLORREF colour = 0;
    tRef<tFont> shown(rich->GetCharFormat(colour, false));
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::string(shown->GetLogFont()->lfFaceName), expectedFace);
    EXPECT_EQ(std::string(messages->GetText().Str()), text);
  }
  set_messages_pane_maker(previous);
}

// The file dialog's Help button, the start folder and the path stored whatever the check box.
TEST_F(SettingsSheetTest, TheExternalEditorIsStoredEvenWhileItsBoxIsOff) {
  tDalvoView& view = Open();
  view.Settings().use_external_editor = false;
  view.Settings().external_editor = "/usr/bin/old";
  bool editEnabled = true;
  bool browseEnabled = true;
  std::vector<bool> afterCheck;
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    auto* editors = find_page<tPreferencesEditorsDialog>(sheet);
    editEnabled = editors->GetExternalEdit()->IsEnabled();
    browseEnabled = editors->GetBrowseButton()->IsEnabled();
    click(editors->GetExternalBox());
    afterCheck = {editors->GetExternalEdit()->IsEnabled(), editors->GetBrowseButton()->IsEnabled()};
    win32_install_script({{"GetOpenFileName", 1, "", {"/opt/tools/vim"}, {}}});
    editors->OnBrowse(nullptr, 0);
    click(editors->GetExternalBox());
    click(editors->GetOkButton());
  });
  EXPECT_FALSE(editEnabled);
  EXPECT_FALSE(browseEnabled);
  EXPECT_EQ(afterCheck, (std::vector<bool>{true, true}));
  const std::vector<tModalExchange>& exchanges = win32_exchanges();
  ASSERT_FALSE(exchanges.empty());
  EXPECT_EQ(exchanges[0].kind, "GetOpenFileName");
  EXPECT_EQ(exchanges[0].caption, "Browse");
  EXPECT_TRUE((exchanges[0].flags & OFN_SHOWHELP) != 0);
  EXPECT_FALSE(view.Settings().use_external_editor);
  EXPECT_EQ(std::string(view.Settings().external_editor.Str()), "/opt/tools/vim");
}

TEST_F(SettingsSheetTest, TokenStylesShowTheirStyleAndColourAndReachTheFrameOnOk) {
  tDalvoView& view = Open();
  tTokenStyleList& tokens = *view.GetTokenStyles();
  tokens[0] = {RGB(1, 1, 1), 4};  // a style the page does not offer
  tokens[1] = {RGB(2, 2, 2), 3};
  win32_install_script(
      {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(200, 100, 50))}}, {"ChooseColor", 0, ""}});
  std::vector<bool> atOpening;
  std::vector<bool> onComment;
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    auto* editors = find_page<tPreferencesEditorsDialog>(sheet);
    auto checked = [&] {
      return std::vector<bool>{editors->GetStyleButton(1)->GetCheck(), editors->GetStyleButton(2)->GetCheck(),
                               editors->GetStyleButton(3)->GetCheck()};
    };
    atOpening = checked();
    editors->GetTokenList()->SetSelection(2);
    editors->OnTokenSelected(nullptr, 0);
    onComment = checked();
    click(editors->GetStyleButton(2));  // comments become bold
    editors->OnTokenColor(nullptr, 0);  // chosen
    editors->GetTokenList()->SetSelection(4);
    editors->OnTokenColor(nullptr, 0);  // cancelled
    click(editors->GetOkButton());
  });
  EXPECT_EQ(atOpening, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(onComment, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tokens[0].style, 4);
  EXPECT_EQ(tokens[1].style, 2);
  EXPECT_EQ(tokens[1].colour, RGB(200, 100, 50));
  EXPECT_EQ(tokens[3].colour, RGB(0, 0, 128));  // the cancelled chooser kept the default
}

TEST_F(SettingsSheetTest, PathWordsAreStoredAsTypedAndTheCapitalizationAsShown) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"first", "FIRST"}, {"FIRST", "FIRST"}, {"ALL", "ALL"}, {"", "ALL"}, {"names", "ALL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    tDalvoView& view = Open();
    view.Settings().entity_cap = c.stored;
    std::string shown;
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* path = find_page<tPreferencesPathDialog>(sheet);
      tEditComboBox* box = path->GetCapitalizationBox();
      shown = box->GetItemText(box->GetSelection()).Str();
      path->GetEdit(0)->SetText(" A ");
      path->GetEdit(4)->SetText("belonging to");
      box->GetEdit()->SetText("Typed");
      click(path->GetOkButton());
    });
    EXPECT_EQ(shown, c.shown);
    const tShellSettings& s = view.Settings();
    EXPECT_EQ(std::string(s.entity_cap.Str()), c.shown);
    EXPECT_EQ(std::string(s.first_article.Str()), " A ");
    EXPECT_EQ(std::string(s.child_phrase.Str()), "belonging to");
    // The path sentences take the words at once.
    EXPECT_EQ(std::string(path_syntax().firstArticle.Str()), " A ");
    EXPECT_EQ(std::string(path_syntax().childPhrase.Str()), "belonging to");
    EXPECT_EQ(std::string(path_syntax().entityCap.Str()), c.shown);
  }
  set_path_syntax(tPathSyntax{"The", "the", "this", "of", "of", ""});
}

TEST_F(SettingsSheetTest, ActionColoursTakeNoBlackAndGoToTheirDefaultOnlyOnYes) {
  Open();  // the frame sets the default action colours
  const COLORREF defaultDelete = default_action_colors()[1];
  ASSERT_NE(defaultDelete, 0u);
  struct tCase {
    const char* name;
    COLORREF present;
    std::vector<tScriptedAnswer> chooser;
    int32_t answer;  // to the question; 0: "Select Color..." instead
    COLORREF expected;
  };
  const COLORREF blue = RGB(0, 0, 200);
  const COLORREF green = RGB(0, 200, 0);
  const std::vector<tCase> cases = {
      {"a colour chosen", blue, {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(green)}}}, 0, green},
      {"black chosen", blue, {{"ChooseColor", 1, "", {}, {0}}}, 0, blue},
      {"the chooser cancelled", blue, {{"ChooseColor", 0, ""}}, 0, blue},
      {"an action that is black", 0, {{"ChooseColor", 1, "", {}, {static_cast<int32_t>(green)}}}, 0, 0},
      {"No to the question", blue, {}, IDNO, blue},
      {"Yes to the question", 0, {}, IDYES, defaultDelete},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tDalvoView& view = Open();
    view.GetStyles()->SetResource(75, new tBrush(c.present, tBrush::kSolid), false, false);
    win32_install_script(c.chooser);
    tScriptedMessageBoxes boxes(c.answer != 0 ? std::vector<int32_t>{c.answer} : std::vector<int32_t>{});
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* colours = find_page<tPreferencesActionColorDialog>(sheet);
      colours->GetActionList()->SetSelection(2);
      if (c.answer == 0)
        colours->OnSelectColor(nullptr, 0);
      else
        colours->OnSetDefaultColor(nullptr, 0);
      click(colours->GetOkButton());
    });
    EXPECT_EQ(win32_script_answers_left(), 0);
    if (c.answer != 0) {
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text, "Set the color of the action to its default?");
      EXPECT_EQ(boxes.Shown()[0].buttons, static_cast<uint32_t>(MB_YESNO));
      EXPECT_EQ(boxes.Shown()[0].defaultButton, 1);
    }
    EXPECT_EQ(static_cast<tBrush*>(view.GetStyles()->GetResource(75))->GetColor(), c.expected);
  }
}

TEST_F(SettingsSheetTest, OkStoresEveryActionColourAsANewBrush) {
  tDalvoView& view = Open();
  tResourceManager* styles = view.GetStyles();
  std::vector<COLORREF> before;
  std::vector<tClassX*> objects;
  for (int32_t index = 74; index <= 81; ++index) {
    before.push_back(static_cast<tBrush*>(styles->GetResource(index))->GetColor());
    objects.push_back(styles->GetResource(index));
  }
  EXPECT_EQ(before, std::vector<COLORREF>(default_action_colors().begin(), default_action_colors().end()));
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    click(find_page<tPreferencesActionColorDialog>(sheet)->GetOkButton());
  });
  for (int32_t index = 74; index <= 81; ++index) {
    SCOPED_TRACE(index);
    auto* brush = dynamic_cast<tBrush*>(styles->GetResource(index));
    ASSERT_NE(brush, nullptr);
    EXPECT_NE(brush, objects[static_cast<size_t>(index - 74)]);
    EXPECT_EQ(brush->GetColor(), before[static_cast<size_t>(index - 74)]);
  }
}

TEST_F(SettingsSheetTest, DisplayLabelGridAndPrintLayoutFollowTheirRules) {
  struct tCase {
    const char* name;
    int32_t label;
    bool grid;
    bool printLayout;
    std::function<void(tPreferencesDisplayDialog&)> act;
    std::vector<bool>
        shown;  // label box, title text checked, title text enabled, print layout checked, enabled
    int32_t storedLabel;
    bool storedPrintLayout;
  };
  const std::vector<tCase> cases = {
      {"label 0 kept",
       0,
       false,
       false,
       [](tPreferencesDisplayDialog&) {},
       {false, true, false, false, true},
       0,
       false},
      {"label switched on",
       0,
       false,
       false,
       [](tPreferencesDisplayDialog& p) { click(p.GetLabelBox()); },
       {false, true, false, false, true},
       2,
       false},
      {"integrity chosen",
       2,
       false,
       false,
       [](tPreferencesDisplayDialog& p) { click(p.GetIntegrityButton()); },
       {true, true, true, false, true},
       4,
       false},
      {"integrity kept",
       4,
       false,
       false,
       [](tPreferencesDisplayDialog&) {},
       {true, false, true, false, true},
       4,
       false},
      {"grid on keeps the print layout",
       2,
       true,
       true,
       [](tPreferencesDisplayDialog&) {},
       {true, true, true, false, false},
       2,
       true},
      {"grid off again shows it",
       2,
       true,
       true,
       [](tPreferencesDisplayDialog& p) { click(p.GetGridBox()); },
       {true, true, true, false, false},
       2,
       true},
      {"print layout chosen, then the grid on",
       2,
       false,
       false,
       [](tPreferencesDisplayDialog& p) {
         click(p.GetPrintLayoutBox());
         click(p.GetGridBox());
       },
       {true, true, true, false, true},
       2,
       true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tDalvoView& view = Open();
    tShellSettings& s = view.Settings();
    s.display_relation_label = c.label;
    s.show_grid = c.grid;
    s.show_printer_grid = c.printLayout;
    std::vector<bool> shown;
    bool printLayoutAfter = false;
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* display = find_page<tPreferencesDisplayDialog>(sheet);
      shown = {display->GetLabelBox()->GetCheck(), display->GetTitleTextButton()->GetCheck(),
               display->GetTitleTextButton()->IsEnabled(), display->GetPrintLayoutBox()->GetCheck(),
               display->GetPrintLayoutBox()->IsEnabled()};
      c.act(*display);
      printLayoutAfter = display->GetPrintLayoutBox()->GetCheck();
      click(display->GetOkButton());
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(s.display_relation_label, c.storedLabel);
    EXPECT_EQ(s.show_printer_grid, c.storedPrintLayout);
    if (std::string(c.name) == "grid off again shows it") {
      EXPECT_TRUE(printLayoutAfter);
    }
  }
}

// The grid spacing is kept within the bounds the settings load gives it, so no spacing of 0 or
// below reaches the snapping code.
TEST_F(SettingsSheetTest, TheGridSpacingIsClampedAsTheLoadClampsIt) {
  const struct {
    const char* width;
    const char* height;
    int32_t storedX;
    int32_t storedY;
  } cases[] = {{"", "0", 1, 1}, {"-5", "abc", 1, 1}, {"25", "12x", 25, 12}, {"500", " 100", 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    tDalvoView& view = Open();
    run_settings(view, [&](tPropertySheetDialog& sheet) {
      auto* display = find_page<tPreferencesDisplayDialog>(sheet);
      display->GetGridWidthEdit()->SetText(c.width);
      display->GetGridHeightEdit()->SetText(c.height);
      click(display->GetOkButton());
    });
    EXPECT_EQ(view.Settings().grid_x, c.storedX);
    EXPECT_EQ(view.Settings().grid_y, c.storedY);
  }
}

// What the sheet changed reaches the settings file when it is applied, in one write of the file,
// and again when the frame closes.
TEST_F(SettingsSheetTest, AcceptedChangesReachTheSettingsFileOnceWhenApplied) {
  tDalvoView& view = Open();
  const unsigned long before = profile_file_writes();
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    auto* display = find_page<tPreferencesDisplayDialog>(sheet);
    ASSERT_NE(display, nullptr);
    display->GetGridWidthEdit()->SetText("25");
    find_page<tPreferencesPathDialog>(sheet)->GetEdit(1)->SetText("each");
    click(display->GetOkButton());
  });
  EXPECT_EQ(profile_file_writes(), before + 1);
  EXPECT_NE(ReadFile("dalvo.INI").find("grid_x=25"), std::string::npos);
  Close();
  const std::map<std::string, std::string> file = read_with_configparser(Path("dalvo.INI"));
  ASSERT_TRUE(file.count("Dalvo.grid_x"));
  EXPECT_EQ(file.at("Dalvo.grid_x"), "25");
  EXPECT_EQ(file.at("Dalvo.middle_article"), "each");
  EXPECT_EQ(Open().Settings().grid_x, 25);
}

// Every page as the user sees it: grabbed for a person to look at, each control inside its page
// and group, none overlapping, each caption fitting.
TEST_F(SettingsSheetTest, EveryPageIsLaidOutSoundly) {
  WriteDbmsTable({{"ORACLE", "T"}, {"VFP", "T"}});
  tDalvoView& view = Open();
  run_settings(view, [&](tPropertySheetDialog& sheet) {
    const char* names[] = {"settings_general", "settings_editors", "settings_action_colors", "settings_path",
                           "settings_display"};
    for (int32_t tab = 0; tab < sheet.GetPageCount(); ++tab) {
      SCOPED_TRACE(names[tab]);
      show_tab(sheet, tab);
      tTabDialog* page = sheet.GetPage(tab + 1);
      EXPECT_EQ(layout_faults(*page), std::vector<std::string>{});
      const QImage image = grab_window(sheet.GetHandle(), names[tab]).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(image.isNull());
      // Captions are drawn: dark pixels fill a good part of the page.
      int dark = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 90) ++dark;
      EXPECT_GT(dark, 800);
    }
    click(static_cast<tPreferencesPage*>(sheet.GetPage(1))->GetCancelButton());
  });
}

}  // namespace

}  // namespace settings_sheet_test
