// The look-up and view browsers offscreen over the fields of an entity with five fields (a
// stand-in for the rows of a referenced table): the look-up run modally as its caller runs it,
// ended by the keys and clicks a user gives, its result checked; both windows shown to be
// read-only, to show only the grid, and to keep their columns in the layout file they are given.

#include "browsers/lookup_browser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "browsers/view_browser_view.h"
#include "foundation/num_list.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"
#include "resources/res_ids.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace lookup_browser_test {
namespace {

constexpr int32_t kEmpty = 202;  // an entity without fields: a look-up without rows
constexpr WPARAM kKeyF4 = 0x73;
constexpr WPARAM kKeyF7 = 0x76;
constexpr WPARAM kKeyF8 = 0x77;
constexpr WPARAM kKeyF9 = 0x78;
const auto kReleased = static_cast<LPARAM>(0xC0000001u);

class LookUpBrowserTest : public TFBrowserTest {
 protected:
  void SetUp() override {
    TFBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kEmpty, "EMPTY");
  }
  void TearDown() override {
    CloseLookUp();
    TFBrowserTest::TearDown();
  }

 public:
  // What the pick cases below drive.
  using TFBrowserTest::client;

  tRef<tFieldsBrowserClient> MakeClient(int32_t entity) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    return Load(new tFieldsBrowserClient(fields.Get(), agent.Get()), "DDFLDENN", "I_ENTITY");
  }
  // The window as its caller opens it: made (with options that would allow every change, which
  // it must not take), its layout file loaded, shown.
  template <class View>
  View* Open(const std::string& layoutFile, int32_t entity = kOrders) {
    CloseLookUp();
    client = MakeClient(entity);
    auto* opened = new View("Pick a Field", client.Get(), agent.Get(), 0, false, 0);
    shown = opened;
    shown->AddRef();
    loadedLayout = shown->LoadLayout(layoutFile.c_str(), false);
    shown->Show();
    pump();
    return opened;
  }
  void CloseLookUp() {
    if (!shown) return;
    shown->Kill();
    shown->Release();
    shown = nullptr;
    pump();
  }
  tDalvoCompositTFBrowser* Shown() { return static_cast<tDalvoCompositTFBrowser*>(shown->GetComposite()); }
  tDalvoTableBrowser* ShownGrid() { return Shown()->GetGrid(); }
  void FocusGrid() {
    shown->BringToTop();
    SetActiveWindow(shown->GetHandle());
    ShownGrid()->SetFocus();
    pump();
  }
  // A key queued for the grid, as the user's press and release come.
  void QueueKey(WPARAM key, bool control = false) {
    HWND grid = ShownGrid()->GetHandle();
    if (control) win32_post_input(grid, WM_KEYDOWN, VK_CONTROL, 1);
    win32_post_input(grid, WM_KEYDOWN, key, 1);
    win32_post_input(grid, WM_KEYUP, key, kReleased);
    if (control) win32_post_input(grid, WM_KEYUP, VK_CONTROL, kReleased);
  }
  // A double click queued on the grid's row (1-based among the rows shown).
  void QueueDoubleClick(int32_t row) {
    const tLocation at = centre(ShownGrid()->GetCellArea(row, 1));
    const LPARAM point = MAKELPARAM(at.x, at.y);
    HWND grid = ShownGrid()->GetHandle();
    win32_post_input(grid, WM_LBUTTONDOWN, MK_LBUTTON, point);
    win32_post_input(grid, WM_LBUTTONUP, 0, point);
    win32_post_input(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    win32_post_input(grid, WM_LBUTTONUP, 0, point);
  }
  // The tool bar as images (-1 a separator).
  std::vector<int32_t> BarImages() {
    std::vector<int32_t> images;
    tToolBar* bar = shown->GetToolBar();
    for (int32_t index = 0; index < bar->GetButtonCount(); ++index) {
      TBBUTTON button{};
      SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&button));
      images.push_back((button.fsStyle & TBSTYLE_SEP) ? -1 : button.iBitmap);
    }
    return images;
  }
  // The rows and every cell of the entity's fields, as the model holds them.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> cells;
    for (int32_t record : Records(client.Get()))
      for (const char* name : {"NAME", "TYPE", "NUMBER"}) cells.push_back(Cell(client.Get(), record, name));
    return cells;
  }
  std::vector<std::string> ShownColumns() {
    std::vector<std::string> names;
    for (int32_t p = 1; p <= ShownGrid()->GetColumnCount(); ++p)
      names.emplace_back(client->GetFieldName(ShownGrid()->GetColumn(p)->field).Str());
    return names;
  }
  int32_t SecondRecord() { return client->GetNextRecord(client->GetFirstRecord(), 1); }

  tDalvoBrowserView* shown = nullptr;
  bool loadedLayout = false;
};

// What the user does in the modal look-up, and the record the run gives back.
struct tPickCase {
  const char* name;
  int32_t entity;
  std::function<void(LookUpBrowserTest&)> act;
  std::function<int32_t(LookUpBrowserTest&)> expected;
};

class LookUpPickTest : public LookUpBrowserTest {
 public:
  void Run(const tPickCase& pick) {
    auto* lookUp = Open<tDalvoLookUpBrowserView>(Layout("pick.lkp"), pick.entity);
    tRef<tHostView> owner(new tHostView({0, 0, 300, 200}));
    FocusGrid();
    // Taken while the window and its grid still exist.
    const int32_t expected = pick.expected(*this);
    pick.act(*this);
    const int32_t result = lookUp->RunModalWithOwner(owner.Get());
    // A run ended on Ctrl+F4 leaves the release of Ctrl queued for the closed window.
    win32_post_input(owner->GetHandle(), WM_KEYUP, VK_CONTROL, kReleased);
    pump();
    EXPECT_EQ(result, expected) << pick.name;
    EXPECT_TRUE(owner->IsEnabled()) << pick.name;
    EXPECT_TRUE(lookUp->IsDead()) << pick.name << ": the run ends with the window closed";
    owner->Kill();
    CloseLookUp();
  }
};

TEST_F(LookUpPickTest, TheRunGivesThePickedRecordOrNone) {
  const std::vector<tPickCase> cases = {
      {"Enter on the second row", kOrders,
       [](LookUpBrowserTest& t) {
         t.QueueKey(VK_DOWN);
         t.QueueKey(VK_RETURN);
       },
       [](LookUpBrowserTest& t) { return t.SecondRecord(); }},
      {"Enter on the first row", kOrders, [](LookUpBrowserTest& t) { t.QueueKey(VK_RETURN); },
       [](LookUpBrowserTest& t) { return t.client->GetFirstRecord(); }},
      {"double click on the third row", kOrders, [](LookUpBrowserTest& t) { t.QueueDoubleClick(3); },
       [](LookUpBrowserTest& t) { return t.ShownGrid()->GetRowRecord(3); }},
      {"moved, then Ctrl+F4", kOrders,
       [](LookUpBrowserTest& t) {
         t.QueueKey(VK_DOWN);
         t.QueueKey(kKeyF4, true);
       },
       [](LookUpBrowserTest&) { return 0; }},
      {"the close box", kOrders,
       [](LookUpBrowserTest& t) { PostMessageA(t.shown->GetHandle(), WM_CLOSE, 0, 0); },
       [](LookUpBrowserTest&) { return 0; }},
      // Mended: the current record of an empty grid (-1) is no pick.
      {"Enter without rows", kEmpty, [](LookUpBrowserTest& t) { t.QueueKey(VK_RETURN); },
       [](LookUpBrowserTest&) { return 0; }},
  };
  for (const tPickCase& pick : cases) Run(pick);
  // The third row's record is a real one, not a chance 0 or -1.
  Open<tDalvoLookUpBrowserView>(Layout("pick.lkp"));
  EXPECT_GT(ShownGrid()->GetRowRecord(3), 0);
}

// Neither browser lets the user change a row, whatever options its caller gave: no typing into
// cells, no edit mode, no insert, no delete; in the view browser Enter and a double click do
// not open an editor either. A double click in a look-up that runs modelessly keeps the window.
TEST_F(LookUpBrowserTest, BothBrowsersAreReadOnly) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "look-up" : "view");
    if (kind == 0)
      Open<tDalvoLookUpBrowserView>(Layout("ro.lkp"));
    else
      Open<tDalvoViewBrowserView>(Layout("ro.brw"));
    EXPECT_EQ(ShownGrid()->GetOptions(), 7u);
    EXPECT_EQ(ShownGrid()->IsPickMode(), kind == 0);
    const std::vector<std::string> before = Snapshot();
    FocusGrid();
    EXPECT_FALSE(Shown()->CanEdit());
    EXPECT_FALSE(Shown()->CanInsert());
    EXPECT_FALSE(Shown()->CanDelete());
    for (WPARAM key : {kKeyF9, kKeyF7, kKeyF8, static_cast<WPARAM>(VK_DELETE)}) {
      press_key(key);
      EXPECT_FALSE(client->IsEditing(nullptr)) << "key " << key;
    }
    press_key('X');
    press_key(VK_RETURN);
    click(ShownGrid()->GetHandle(), centre(ShownGrid()->GetCellArea(2, 1)), true);
    EXPECT_FALSE(client->IsEditing(nullptr));
    Shown()->ToggleEdit();
    Shown()->InsertRecord();
    EXPECT_FALSE(client->IsEditing(nullptr));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(shown->IsDead());
  }
}

// Only the grid is shown: the form below it has no height, also when a first-time window would
// open it; the look-up's divider is locked and a stored split does not open its form, the view
// browser's divider is the user's to drag, and the split the user left is kept. The bar holds Select
// Attributes, a separator and Help.
TEST_F(LookUpBrowserTest, OnlyTheGridIsShown) {
  for (const char* name : {"split.lkp", "split.brw"})
    WriteLayout(name, tf_layout("1.34", {{"NAME"}, {"TYPE"}}, "NAME", {"NAME"}, {30, 20, 640, 440}, 150, ""));
  struct tCase {
    const char* file;
    bool lookUp;
    int32_t split;
  };
  for (const tCase& each : {tCase{"split.brw", false, 150}, tCase{"first.lkp", true, 0},
                            tCase{"split.lkp", true, 0}, tCase{"first.brw", false, 0}}) {
    SCOPED_TRACE(std::string(each.file) + (each.lookUp ? " look-up" : " view"));
    if (each.lookUp)
      Open<tDalvoLookUpBrowserView>(Layout(each.file));
    else
      Open<tDalvoViewBrowserView>(Layout(each.file));
    tPaneWindow* pane = Shown()->GetPane();
    EXPECT_EQ(loadedLayout, std::string(each.file).find("split") == 0);
    EXPECT_EQ(pane->GetSplitPosition(), each.split);
    if (each.split == 0) {
      EXPECT_LE(Shown()->GetForm()->GetLocalArea().height, 1);
    }
    EXPECT_GT(Shown()->GetCanvas()->GetLocalArea().height, 200);
    EXPECT_EQ(pane->locked, each.lookUp);
    EXPECT_EQ(BarImages(), (std::vector<int32_t>{8, -1, 20}));
    // F6 leaves the focus on the grid in the look-up (its form is never shown).
    if (each.lookUp) {
      FocusGrid();
      press_key(0x75);
      EXPECT_EQ(Shown()->GetActiveBrowser(), ShownGrid());
    }
  }
}

// The look-up keeps its columns in the file its caller names: written on close, read back on
// the next opening; a damaged file is refused and the window shows every column.
TEST_F(LookUpBrowserTest, ColumnsRoundTripThroughTheLayoutFile) {
  Open<tDalvoLookUpBrowserView>(Layout("cols.lkp"));
  const std::vector<std::string> all = ShownColumns();
  ASSERT_GT(all.size(), 2u);
  // "Select Attributes", the bar's one button besides Help: two columns chosen, TYPE first.
  set_pick_answerer([&](tPickChoice& choice) {
    tPickSide selected;
    tPickSide available;
    auto put = [&](tPickSide& side, const std::string& name) {
      side.labels.push_back(name);
      side.numbers.push_back(client->FindField(name.c_str()));
      side.kinds.push_back(0);
      side.order.push_back(0);
    };
    put(selected, "TYPE");
    put(selected, "NAME");
    for (const std::string& name : all)
      if (name != "TYPE" && name != "NAME") put(available, name);
    choice.selected = selected;
    choice.available = available;
    return true;
  });
  Shown()->OnChooseGridColumns();
  set_pick_answerer(nullptr);
  ASSERT_EQ(ShownColumns(), (std::vector<std::string>{"TYPE", "NAME"}));
  CloseLookUp();
  ASSERT_TRUE(std::filesystem::exists(Layout("cols.lkp")));
  EXPECT_EQ(ReadBytes(Layout("cols.lkp")).substr(2, 12), "Dalvo Editor");
  EXPECT_TRUE(
      Open<tDalvoLookUpBrowserView>(Layout("cols.lkp"))->GetComposite()->GetLayoutFile().FileExists());
  EXPECT_EQ(ShownColumns(), (std::vector<std::string>{"TYPE", "NAME"}));
  EXPECT_EQ(Shown()->GetPane()->GetSplitPosition(), 0);
  CloseLookUp();

  const std::string whole = ReadBytes(Layout("cols.lkp"));
  WriteLayout("cut.lkp", tTypedBytes().Raw(whole.data(), whole.size() / 2));
  Open<tDalvoLookUpBrowserView>(Layout("cut.lkp"));
  EXPECT_EQ(ShownColumns(), all);
}

// The modal look-up as a user sees it: the grid's rows with the current one marked, the bar
// with its two buttons, no form below the grid.
TEST_F(LookUpBrowserTest, LookUpOnScreen) {
  auto* lookUp = Open<tDalvoLookUpBrowserView>(Layout("screen.lkp"));
  FocusGrid();
  press_key(VK_DOWN);
  const QImage picture = grab(lookUp->GetHandle(), "lookup_browser");
  ASSERT_FALSE(picture.isNull());
  const tRect outer = lookUp->GetWindowArea();
  EXPECT_EQ(picture.width(), outer.width);
  auto inPicture = [&](tWindow* child) {
    const tRect inner = child->GetWindowArea();
    POINT origin{0, 0};
    ClientToScreen(lookUp->GetHandle(), &origin);
    return QRect(inner.x - origin.x, inner.y - origin.y, inner.width, inner.height);
  };
  const QRect grid = inPicture(ShownGrid());
  EXPECT_GT(count_text_lines(picture, grid), 5) << "the grid shows no rows";
  EXPECT_GT(count_dark(picture, inPicture(lookUp->GetToolBar()), 140), 30) << "no tool buttons drawn";
  // The grid reaches down to the help bar: nothing of a form between them.
  const QRect help = inPicture(lookUp->GetHelpBar());
  EXPECT_LT(help.top() - (grid.bottom() + 1), 30);
}

}  // namespace
}  // namespace lookup_browser_test
}  // namespace browsers_test
