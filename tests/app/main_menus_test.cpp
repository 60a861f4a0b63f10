// The main frame's menus: the bar with and without model context, every fixed pop-up, the
// menus refilled for a model's database system (against small golden listings), the Window
// menu's entries and the shortcuts that reach their items through the bar.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "agents/model/data_model_list_agent.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/menu.h"
#include "model/globals.h"
#include "platform/win32/menu.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/recording_agent.h"

namespace main_menus_test {

namespace {

// One line per item: text | shortcut | handler | data | enabled | checked; a sub-menu's items
// follow under its title, indented.
void dump_menu(tMenu& menu, const std::string& indent, std::ostringstream& out,
               std::set<const tMenu*>& seen) {
  const bool first = seen.insert(&menu).second;
  for (int32_t position = 1; position <= menu.GetItemCount(); ++position) {
    const auto at = static_cast<uint32_t>(position);
    if (menu.IsSeparator(at, true)) {
      out << indent << "----\n";
      continue;
    }
    const tMenuItem* record = menu.GetItemRecord(at, true);
    if (record == nullptr) {  // an entry the system keeps (the list of child windows)
      char entry[256] = {};
      MENUITEMINFOA info = tMenu::InitItemInfo();
      info.fMask = MIIM_STRING;
      info.dwTypeData = entry;
      info.cch = sizeof entry;
      GetMenuItemInfoA(menu.GetHandle(), at - 1, TRUE, &info);
      out << indent << "(system) " << entry << "\n";
      continue;
    }
    std::string text = menu.GetItemText(at, true).Str();
    text = text.substr(0, text.find('\t'));
    const UINT state = GetMenuState(menu.GetHandle(), at - 1, MF_BYPOSITION);
    out << indent << text;
    if (record != nullptr && record->subMenu != nullptr) {
      out << " >\n";
      if (first) dump_menu(*record->subMenu, indent + "    ", out, seen);
      continue;
    }
    out << " | " << (record ? record->shortcut.GetName().Str() : "") << " | "
        << (record ? tDalvoView::CommandName(record->handler) : "?") << " | " << (record ? record->value : 0)
        << " | " << (menu.IsEnabledAt(static_cast<uint16_t>(position)) ? "on" : "off") << " | "
        << ((state & MF_CHECKED) != 0 ? "checked" : "-") << "\n";
  }
}

std::string dump_bar(tDalvoView& view) {
  std::ostringstream out;
  std::set<const tMenu*> seen;
  dump_menu(*view.GetMenuBarMenu(), "", out, seen);
  return out.str();
}

// The bar's titles, then the menus that depend on the model.
std::string dump_model_menus(tDalvoView& view) {
  std::ostringstream out;
  tMenu* bar = view.GetMenuBarMenu();
  for (int32_t position = 1; position <= bar->GetItemCount(); ++position)
    out << (position > 1 ? " " : "") << bar->GetItemText(static_cast<uint32_t>(position), true).Str();
  out << "\n";
  std::set<const tMenu*> seen;
  for (const auto& [title, menu] : {std::pair{"[Model]", view.GetModelMenu()},
                                    {"[DataBase]", view.GetDataBaseMenu()},
                                    {"[Code]", view.GetCodeMenu()},
                                    {"[Options]", view.GetOptionsMenu()}}) {
    out << title << "\n";
    dump_menu(*menu, "    ", out, seen);
  }
  return out.str();
}

// The listing against the golden file of its name; DALVO_UPDATE_GOLDEN=1 rewrites the files.
void expect_golden(const std::string& listing, const std::string& name) {
  const std::string path = std::string(DALVO_TEST_DATA) + "/menus/" + name + ".txt";
  if (const char* update = std::getenv("DALVO_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    std::ofstream(path, std::ios::binary) << listing;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(listing, golden.str()) << "golden file " << path;
}

class MainMenusTest : public ShellWithModelsTest {
 protected:
  // A model open in the list, with a window of its own in the frame when asked.
  tModelWindow* OpenModel(tDalvoView& view, bool withWindow, const char* title = "Orders") {
    agent.Reset(new tNullAgent("Orders"));
    list->Agents().Add(agent.Get());
    if (!withWindow) return nullptr;
    auto* child = new tModelWindow(view, agent.Get());
    child->SetText(title);
    child->Show();
    return child;
  }

  tRef<tNullAgent> agent;
};

TEST_F(MainMenusTest, WithoutAModelTheBarHoldsTheMenusOfNoModel) {
  tDalvoView& view = Open();
  expect_golden(dump_bar(view), "no_model");
  EXPECT_EQ(view.GetFileMenuFixedCount(), 17);
  EXPECT_EQ(view.GetViewMenuFixedCount(), 12);
  EXPECT_EQ(view.GetDiagramMenuFixedCount(), 4);
}

TEST_F(MainMenusTest, AModelWithoutAWindowIsNoModelContext) {
  tDalvoView& view = Open();
  OpenModel(view, false);
  EXPECT_FALSE(view.HasModelContext());
  view.BuildMenuBar(false);
  view.UpdateMenus(false);
  expect_golden(dump_bar(view), "no_model");
}

// The model-dependent menus for each kind of system, refilled as for the active model.
TEST_F(MainMenusTest, TheModelMenusFollowTheDatabaseSystem) {
  struct tCase {
    const char* golden;
    tModelMenuFacts facts;
    bool vfpViews;
    bool delphiCode;
  };
  tModelMenuFacts sql;
  sql.sql = true;
  sql.triggers = true;
  sql.dbms = "SQL SERVER";
  tModelMenuFacts vfp;
  vfp.vfp = true;
  vfp.triggers = true;
  vfp.riTriggers = true;
  vfp.dbms = "VFP";
  tModelMenuFacts jet;
  jet.jet = true;
  jet.dbms = "JET";
  tModelMenuFacts sqlAll = sql;
  sqlAll.riTriggers = true;
  sqlAll.procedures = true;
  sqlAll.typeObjects = true;
  sqlAll.dbms = "ORACLE";
  tModelMenuFacts noRow;  // a system without a row: every feature absent
  noRow.sql = true;
  noRow.dbms = "NEWSQL";
  const tCase cases[] = {
      {"sql_triggers_only", sql, false, false},
      {"vfp", vfp, false, false},
      {"jet", jet, false, false},
      {"jet_delphi", jet, false, true},
      {"sql_vfp_views_delphi", sqlAll, true, true},
      {"no_dbms_row", noRow, false, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.golden);
    tDalvoView& view = Open();
    OpenModel(view, true);
    ASSERT_TRUE(view.HasModelContext());
    view.Settings().vfp_views = test.vfpViews;
    view.Settings().delphi_code = test.delphiCode;
    view.BuildMenuBar(false);
    view.FillModelMenus(true, test.facts);
    expect_golden(dump_model_menus(view), test.golden);
  }
}

TEST_F(MainMenusTest, TheBarIsRebuiltOnlyWhenModelContextChanges) {
  tDalvoView& view = Open();
  tMenu* bar = view.GetMenuBarMenu();
  const int32_t withoutModel = bar->GetItemCount();
  EXPECT_EQ(withoutModel, 7);
  // Not forced, no change of context: the bar is left alone (a marker item stays).
  bar->AppendItem("marker", nullptr, nullptr, 0);
  view.BuildMenuBar(false);
  EXPECT_EQ(bar->GetItemCount(), withoutModel + 1);
  view.BuildMenuBar(true);
  EXPECT_EQ(bar->GetItemCount(), withoutModel);

  // A model window opens: its activation rebuilds the bar with Diagram, DataBase and Code.
  tModelWindow* child = OpenModel(view, true);
  view.BuildMenuBar(false);
  EXPECT_EQ(bar->GetItemCount(), 10);
  EXPECT_NE(bar->FindSubMenuPosition(view.GetDiagramMenu(), 1), 0);
  // UpdateMenus(true) while the window is open changes nothing.
  view.GetOptionsMenu()->AppendItem("marker", nullptr, nullptr, 0);
  const int32_t options = view.GetOptionsMenu()->GetItemCount();
  view.UpdateMenus(true);
  EXPECT_EQ(view.GetOptionsMenu()->GetItemCount(), options);
  // The last window closes: the base's clean-up takes the model pop-ups off the bar.
  child->Kill();
  EXPECT_EQ(bar->GetItemCount(), withoutModel);
  EXPECT_EQ(bar->FindSubMenuPosition(view.GetDiagramMenu(), 1), 0);
  view.UpdateMenus(true);
  EXPECT_EQ(view.GetOptionsMenu()->GetItemCount(), 2) << "refilled for no model";
}

TEST_F(MainMenusTest, AModelWhoseDictionaryIsNotOpenLeavesTheMenusAlone) {
  tDalvoView& view = Open();
  OpenModel(view, true);
  view.GetOptionsMenu()->AppendItem("marker", nullptr, nullptr, 0);
  view.UpdateMenus(false);  // the agent double has no model
  EXPECT_EQ(view.GetOptionsMenu()->GetItemCount(), 3);
}

TEST_F(MainMenusTest, TheWindowMenuListsItsEntriesAboveTheChildWindows) {
  tDalvoView& view = Open();
  OpenModel(view, true, "Orders child");
  tMenu* window = view.GetWindowMenu();
  ASSERT_NE(window, nullptr);
  window->MakeOwnerDrawn();
  std::ostringstream out;
  std::set<const tMenu*> seen;
  dump_menu(*window, "", out, seen);
  std::string listing = out.str();
  // The MDI client's list of children follows "Cascad&e".
  const size_t cascade = listing.find("Cascad&e |");
  ASSERT_NE(cascade, std::string::npos) << listing;
  EXPECT_NE(listing.find("Orders child", cascade), std::string::npos) << listing;
  listing = listing.substr(0, listing.find('\n', cascade) + 1);
  expect_golden(listing, "window");
}

TEST_F(MainMenusTest, ShortcutsRunTheirItemsThroughTheBar) {
  tDalvoView& view = Open();
  // A model whose agent refuses to close: Ctrl+Q asks it, and the frame stays up.
  OpenModel(view, false);
  struct tCase {
    const char* name;
    uint16_t code;
    bool taken;
    tPopUpMenu* menu;
    int32_t position;  // of the item run in that menu
  };
  const uint16_t ctrl = tKeyStroke::kControl;
  const tCase cases[] = {
      {"Ctrl+N", static_cast<uint16_t>(ctrl | 'N'), true, view.GetFileMenu(), 1},
      {"Ctrl+O", static_cast<uint16_t>(ctrl | 'O'), true, view.GetFileMenu(), 2},
      // Save needs an active model: the File menu's opening greys it, and its shortcut with it.
      {"Ctrl+S without an active model", static_cast<uint16_t>(ctrl | 'S'), false, nullptr, 0},
      {"Ctrl+Q", static_cast<uint16_t>(ctrl | 'Q'), true, view.GetFileMenu(), 17},
      // The Edit menu's opening greys Go To while no diagram window is active.
      {"Ctrl+G without a diagram window", static_cast<uint16_t>(ctrl | 'G'), false, nullptr, 0},
      // The Diagram menu stands in the bar only in model context.
      {"Ctrl+P without a model", static_cast<uint16_t>(ctrl | 'P'), false, nullptr, 0},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(view.GetMenuBarMenu()->HandleShortcut(tKeyStroke::FromCode(test.code)), test.taken);
    if (test.menu != nullptr) {
      EXPECT_EQ(test.menu->GetLastChosen(), test.position);
    }
  }
  // A shortcut whose item is disabled does nothing.
  view.GetFileMenu()->EnableItemAt(false, 6);
  EXPECT_FALSE(
      view.GetMenuBarMenu()->HandleShortcut(tKeyStroke::FromCode(static_cast<uint16_t>(ctrl | 'S'))));
}

TEST_F(MainMenusTest, EditAndTheDiagramPopUpShareOneAddMenu) {
  tDalvoView& view = Open();
  tPopUpMenu* add = view.GetAddMenu();
  EXPECT_NE(view.GetEditMenu()->FindSubMenuPosition(add, 1), 0);
  EXPECT_NE(view.GetDiagramPopUpMenu()->FindSubMenuPosition(add, 1), 0);
  std::ostringstream out;
  std::set<const tMenu*> seen;
  dump_menu(*view.GetDiagramPopUpMenu(), "", out, seen);
  expect_golden(out.str(), "diagram_pop_up");
}

}  // namespace

}  // namespace main_menus_test
