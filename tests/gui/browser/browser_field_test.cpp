// The grid field kinds and their in-cell editors: every conversion as one table, the number
// typing filter with its caret, the key routing of each editor, the memo's text window seam,
// and the check box and check mark drawn and grabbed.

#include "gui/browser/browser_field.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "gui/browser/browser_editors.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/painter.h"
#include "gui/view.h"
#include "platform/win32/controls.h"
#include "tests/gui/browser/grid_fixture.h"
#include "tests/gui/controls_support.h"

namespace browser_field_test {

namespace {

tStrStr pairs(const char* text) {
  return tStrStr(text);
}

// Each case: the kind, the text, and what ParseInput (typed -> stored) or FormatValue
// (stored -> shown) gives, nullptr for a refusal.
TEST(BrowserFieldTest, ConversionsOfEveryKind) {
  tRef<tBrowserField> plain(new tBrowserField(10));
  tRef<tBrowserField> number(new tNumField(5, 2));
  tRef<tBrowserField> integer(new tNumField(5, 0));
  tRef<tBrowserField> wide(new tNumField(11, 0));
  tRef<tBrowserField> logical(new tLogicalField());
  tRef<tBrowserField> date(new tDateField(8));
  tRef<tBrowserField> memo(new tMemoField(80, "  Notes  "));
  tRef<tBrowserField> closed(new tComboField(pairs("C|Character|N|Numeric|"), 10, false));
  tRef<tBrowserField> open(new tComboField(pairs("C|Character|N|Numeric|"), 10, true));
  struct tCase {
    tBrowserField* kind;
    bool parse;  // ParseInput, else FormatValue
    const char* text;
    const char* expected;  // null: refused
  };
  const tCase cases[] = {
      {plain.Get(), true, "any text", "any text"},
      {number.Get(), true, "12.34", "12.34"},
      {number.Get(), true, "-1.5", "-1.50"},
      {number.Get(), true, "1.5", " 1.50"},
      {number.Get(), true, "\t1.5 ", " 1.50"},
      {number.Get(), true, "123", nullptr},    // integer part too long for 5,2
      {number.Get(), true, "1.2.3", nullptr},  // characters left over
      {number.Get(), true, "12x", nullptr},
      {number.Get(), true, "", nullptr},
      {number.Get(), true, "123456", nullptr},  // longer than the width
      {integer.Get(), true, " 42 ", "   42"},
      {integer.Get(), true, "4.5", nullptr},
      {wide.Get(), true, "-2147483648", nullptr},  // below the default range
      {wide.Get(), true, "-2147483647", "-2147483647"},
      {number.Get(), false, "  1.50", "1.50"},
      {number.Get(), false, "abc", nullptr},
      {logical.Get(), true, "tRuE", "T"},
      {logical.Get(), true, "FALSE", "F"},
      {logical.Get(), true, "yes", nullptr},
      {logical.Get(), false, "T", "True"},
      {logical.Get(), false, "F", "False"},
      {logical.Get(), false, "X", nullptr},
      {logical.Get(), false, "", nullptr},
      {date.Get(), true, "20240131", "20240131"},
      {memo.Get(), false, "line 1\r\nline 2", "line 1\r\nline 2"},
      {closed.Get(), false, "N", "Numeric"},
      {closed.Get(), false, "X", "X"},  // not in the list: shown as stored
      {closed.Get(), true, "Numeric", "N"},
      {closed.Get(), true, " Character ", "C"},
      {closed.Get(), true, "Float", nullptr},
      {open.Get(), true, "Float", "Float"},
  };
  for (const tCase& c : cases) {
    tString out;
    const bool ok = c.parse ? c.kind->ParseInput(c.text, out) : c.kind->FormatValue(c.text, out);
    const std::string name =
        std::string(c.parse ? "parse " : "format ") + c.kind->GetKind() + " '" + c.text + "'";
    ASSERT_EQ(ok, c.expected != nullptr) << name;
    if (c.expected) {
      EXPECT_STREQ(out.Str(), c.expected) << name;
    }
  }
  // Display texts: only the plain kind turns line breaks and tabs into blanks.
  tString shown;
  ASSERT_TRUE(plain->GetDisplayText("a\r\nb\tc", shown));
  EXPECT_STREQ(shown.Str(), "a  b c");
  ASSERT_TRUE(memo->GetDisplayText("a\r\nb", shown));
  EXPECT_STREQ(shown.Str(), "a\r\nb");
  // Empty texts of the kinds.
  EXPECT_STREQ(number->EmptyText().Str(), "0");
  EXPECT_STREQ(logical->EmptyText().Str(), "False");
  EXPECT_STREQ(date->EmptyText().Str(), "1 Jan. 1980");
  EXPECT_STREQ(closed->EmptyText().Str(), "Character");
  EXPECT_STREQ(tRef<tBrowserField>(new tComboField(tStrStr(""), 4, false))->EmptyText().Str(), "");
  EXPECT_STREQ(static_cast<tMemoField*>(memo.Get())->GetTitle().Str(), "Notes");
}

// A window standing in for the grid: it records the keys that reach it.
class tKeySpy : public tWindow {
 public:
  tKeySpy(const tRect& area, tWindow* parent) : tWindow(area, parent) {}
  bool OnKeyDown(const tKeyStroke& key, tEvent*) override {
    keys.push_back(key.GetCode());
    return true;
  }
  std::vector<uint16_t> keys;
};

// The memo's text window, scripted: records the request and answers as told.
struct tMemoScript {
  static inline int calls = 0;
  static inline tMemoTextRequest last;
  static inline bool answer = true;
  static inline const char* reply = "";
  static bool Open(tMemoTextRequest& request) {
    ++calls;
    last = request;
    request.text = reply;
    request.area = tRect{5, 6, 300, 200};
    return answer;
  }
};

class tEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gui_started();
    tGUI::Get().SetResourceLibrary(DALVOR32_LIBRARY);
    view_ = new tView(0, tRect{30, 30, 420, 260}, nullptr);
    view_->AddRef();
    grid_ = new tKeySpy(tRect{0, 0, 420, 260}, view_);
    grid_->AddRef();
    view_->Show();
    pump_gui();
    previousOpener_ = set_memo_text_opener(&tMemoScript::Open);
    tMemoScript::calls = 0;
  }
  void TearDown() override {
    set_memo_text_opener(previousOpener_);
    grid_->Kill();
    grid_->Release();
    view_->Kill();
    view_->Release();
  }
  // The key as the editor's window receives it; true when the editor or its field took it.
  static bool press(tWindow* editor, uint16_t code, uint32_t character = 0) {
    tEvent event(character ? WM_CHAR : ((code & tKeyStroke::kAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN),
                 character ? character : (code & 0xFF), 0, editor);
    return editor->OnKeyDown(tKeyStroke::Make(code, character), &event);
  }
  tView* view_ = nullptr;
  tKeySpy* grid_ = nullptr;
  tMemoTextOpener previousOpener_ = nullptr;
};

TEST_F(tEditorTest, NumberTypingFilterKeepsDigitsAndPlacesTheCaret) {
  struct tCase {
    const char* typed;
    const char* kept;
    int32_t caret;  // -1: the caret is not moved by the filter
  };
  const tCase cases[] = {
      {"a1b.2.3", "1.23", 0}, {"1,5", "15", 1},  {"-12.5", "-12.5", -1},
      {".5x", ".5", 2},       {"  7 ", "7", -1},  // blanks around only: trimmed, nothing dropped
  };
  for (const tCase& c : cases) {
    tRef<tBrowserField> field(new tNumField(10, 2));
    field->OpenEditor(tRect{10, 10, 120, 22}, grid_, static_cast<COLORREF>(-1), 1);
    auto* edit = dynamic_cast<tEdit*>(field->GetEditControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetText().Str(), "0");  // the empty-value text
    edit->SetText(c.typed);                    // as typing would change it
    EXPECT_STREQ(edit->GetText().Str(), c.kept) << c.typed;
    if (c.caret >= 0) {
      EXPECT_EQ(edit->GetCaret(), c.caret) << c.typed;
    }
    // A program write is not filtered.
    field->SetEditorText("x1");
    EXPECT_STREQ(edit->GetText().Str(), "x1") << c.typed;
    field->DestroyEditor();
    EXPECT_EQ(field->GetEditor(), nullptr);
  }
}

TEST_F(tEditorTest, KeyRoutingOfEachEditor) {
  enum tWho { kGrid, kControl, kField };
  struct tCase {
    const char* name;
    char kind;      // 'C' line, 'M' memo, 'L' check box, 'S' drop-down list, 'E' editable combo
    bool listOpen;  // combos: the list is dropped down first
    uint16_t code;
    uint32_t character;
    tWho who;
  };
  const tCase cases[] = {
      {"line Tab", 'C', false, 0x09, 0, kGrid},
      {"line Shift+Tab", 'C', false, 0x109, 0, kGrid},
      {"line Home", 'C', false, 0x24, 0, kControl},
      {"line End", 'C', false, 0x23, 0, kControl},
      {"line Ctrl+Home", 'C', false, 0x224, 0, kGrid},
      {"line Down", 'C', false, 0x28, 0, kGrid},
      {"line Enter", 'C', false, 0x0D, 0, kGrid},
      {"line Left", 'C', false, 0x25, 0, kControl},
      {"line typed a", 'C', false, 'A', 'a', kControl},
      {"memo Tab", 'M', false, 0x09, 0, kGrid},
      {"memo Shift+Tab", 'M', false, 0x109, 0, kGrid},
      {"memo Home", 'M', false, 0x24, 0, kControl},
      {"memo End", 'M', false, 0x23, 0, kControl},
      {"memo Alt+M", 'M', false, 0x44D, 0, kField},
      {"memo Down", 'M', false, 0x28, 0, kGrid},
      {"check Tab", 'L', false, 0x09, 0, kGrid},
      {"check Shift+Tab", 'L', false, 0x109, 0, kGrid},
      {"check Home", 'L', false, 0x24, 0, kControl},
      {"check Y", 'L', false, 'Y', 0, kField},
      {"check Shift+N", 'L', false, 0x100 | 'N', 0, kField},
      {"check Down", 'L', false, 0x28, 0, kGrid},
      {"list Down closed", 'S', false, 0x28, 0, kGrid},
      {"list Down open", 'S', true, 0x28, 0, kControl},
      {"list F9 open", 'S', true, 0x78, 0, kGrid},
      {"list Ctrl+End closed", 'S', false, 0x223, 0, kGrid},
      {"combo Down closed", 'E', false, 0x28, 0, kGrid},
      {"combo Down open", 'E', true, 0x28, 0, kControl},
      {"combo F9 open", 'E', true, 0x78, 0, kGrid},
  };
  for (const tCase& c : cases) {
    tRef<tBrowserField> field;
    switch (c.kind) {
      case 'M':
        field.Reset(new tMemoField(80, "Notes"));
        break;
      case 'L':
        field.Reset(new tLogicalField());
        break;
      case 'S':
      case 'E':
        field.Reset(new tComboField(pairs("A|Alpha|B|Beta|C|Gamma|"), 10, c.kind == 'E'));
        break;
      default:
        field.Reset(new tBrowserField(20));
    }
    field->OpenEditor(tRect{10, 10, 160, 24}, grid_, static_cast<COLORREF>(-1), 1);
    field->ShowValue(c.kind == 'S' || c.kind == 'E' ? "A" : (c.kind == 'L' ? "F" : "hello"));
    tWindow* editor = field->GetEditor();
    ASSERT_NE(editor, nullptr) << c.name;
    auto* combo = dynamic_cast<tComboBox*>(editor);
    if (c.listOpen) {
      combo->ShowDropDown(true);
      pump_gui();
      ASSERT_TRUE(combo->IsDroppedDown()) << c.name;
    }
    if (auto* edit = dynamic_cast<tEdit*>(editor)) edit->SetCaret(2);
    grid_->keys.clear();
    tMemoScript::calls = 0;
    const int32_t selectionBefore = combo ? combo->GetSelection() : 0;
    EXPECT_TRUE(press(editor, c.code, c.character)) << c.name;
    pump_gui();
    const bool gridActed = !grid_->keys.empty();
    EXPECT_EQ(gridActed, c.who == kGrid) << c.name;
    if (gridActed) {
      EXPECT_EQ(grid_->keys.front(), c.code) << c.name;
    }
    if (c.kind == 'M') {
      EXPECT_EQ(tMemoScript::calls, c.who == kField ? 1 : 0) << c.name;
    }
    if (c.kind == 'L') {
      tString state;
      field->GetEditorText(state);
      EXPECT_STREQ(state.Str(), c.code == 'Y' ? "True" : "False") << c.name;
    }
    if (c.kind == 'C' && (c.code == 0x24 || c.code == 0x23)) {
      auto* edit = dynamic_cast<tEdit*>(editor);
      EXPECT_EQ(edit->GetCaret(), c.code == 0x24 ? 0 : 5) << c.name;
    }
    if (combo) {
      if (c.listOpen && c.code == 0x28) {
        EXPECT_EQ(combo->GetSelection(), selectionBefore + 1) << c.name;
      }
      if (c.code == 0x78) {
        EXPECT_FALSE(combo->IsDroppedDown()) << c.name;
      }
    }
    field->DestroyEditor();
  }
}

TEST_F(tEditorTest, MemoTextWindowGetsTitleAndTextAndEscKeepsTheMemo) {
  tRef<tMemoField> memo(new tMemoField(80, " Comment "));
  memo->OpenEditor(tRect{10, 10, 200, 60}, grid_, static_cast<COLORREF>(-1), 1);
  memo->ShowValue("first\r\nsecond");
  ASSERT_NE(memo->GetButton(), nullptr);
  EXPECT_STREQ(memo->GetButton()->GetText().Str(), "&ED");
  const tRect editorArea = memo->GetEditor()->GetAreaInParent();
  const tRect buttonArea = memo->GetButton()->GetAreaInParent();
  EXPECT_EQ(editorArea.width, 200 - tMemoField::kButtonWidth);
  EXPECT_EQ(buttonArea.x, 10 + 200 - tMemoField::kButtonWidth);
  EXPECT_EQ(buttonArea.width, tMemoField::kButtonWidth);

  // Esc in the window: the memo keeps its text.
  tMemoScript::answer = false;
  tMemoScript::reply = "changed";
  SendMessageA(memo->GetButton()->GetHandle(), BM_CLICK, 0, 0);
  pump_gui();
  ASSERT_EQ(tMemoScript::calls, 1);
  EXPECT_STREQ(tMemoScript::last.caption.Str(), "Comment");
  EXPECT_FALSE(tMemoScript::last.readOnly);
  tString text;
  memo->GetEditorText(text);
  EXPECT_EQ(std::string(text.Str()).find("changed"), std::string::npos);
  EXPECT_NE(std::string(text.Str()).find("second"), std::string::npos);

  // Closed otherwise: the window's text comes back into the memo editor.
  tMemoScript::answer = true;
  memo->OpenTextWindow();
  memo->GetEditorText(text);
  EXPECT_STREQ(text.Str(), "changed");
  memo->DestroyEditor();
  EXPECT_EQ(memo->GetButton(), nullptr);

  // A cell shown read-only opens the window read-only, titled so.
  memo->SetEditable(false);
  memo->CreateViewer(tRect{10, 10, 200, 60}, grid_, "kept", static_cast<COLORREF>(-1), 1);
  memo->OpenTextWindow();
  EXPECT_TRUE(tMemoScript::last.readOnly);
  EXPECT_STREQ(tMemoScript::last.caption.Str(), "Comment (Read Only)");
  memo->GetEditorText(text);
  EXPECT_STREQ(text.Str(), "kept");  // a read-only memo takes nothing back
  memo->DestroyEditor();
}

TEST_F(tEditorTest, ComboEditorsStartOnTheValueOrTheFirstItem) {
  tRef<tComboField> closed(new tComboField(pairs("C|Character|N|Numeric|"), 10, false));
  EXPECT_EQ(closed->GetValueCount(), 2);
  closed->OpenEditor(tRect{10, 10, 40, 24}, grid_, static_cast<COLORREF>(-1), 1);
  auto* combo = dynamic_cast<tComboBox*>(closed->GetComboBox());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(closed->GetEditControl(), nullptr);   // no clipboard on an editable list cell
  EXPECT_GT(combo->GetAreaInParent().width, 40);  // widened to the widest text
  EXPECT_EQ(combo->GetCount(), 2);
  // A stored value outside the list cannot be shown: the call says so, and the first item stands
  // in its place. The grid source takes that stand-in for no change of the user's and writes
  // nothing (the descriptor grid tests prove it on a table), so the answer must be false.
  EXPECT_FALSE(closed->ShowValue("X"));
  tString value;
  ASSERT_TRUE(closed->GetEditorValue(value));
  EXPECT_STREQ(value.Str(), "C");
  ASSERT_TRUE(closed->ShowValue("N"));
  ASSERT_TRUE(closed->GetEditorValue(value));
  EXPECT_STREQ(value.Str(), "N");
  closed->AddValue(" D ", " Date ");
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(closed->FindValue("D", tComboField::kStoredList), 3);
  EXPECT_TRUE(closed->SetValues(pairs("X|Ten|")));
  EXPECT_EQ(combo->GetCount(), 1);
  closed->DestroyEditor();
  // An empty list opens no editor.
  tRef<tComboField> empty(new tComboField(tStrStr(""), 10, false));
  empty->OpenEditor(tRect{10, 10, 40, 24}, grid_, static_cast<COLORREF>(-1), 1);
  EXPECT_EQ(empty->GetEditor(), nullptr);
}

TEST_F(tEditorTest, EditorGoneWithItsParentIsForgotten) {
  tRef<tBrowserField> field(new tBrowserField(10));
  auto* parent = new tKeySpy(tRect{0, 0, 200, 100}, view_);
  parent->AddRef();
  field->OpenEditor(tRect{1, 1, 80, 20}, parent, static_cast<COLORREF>(-1), 1);
  ASSERT_NE(field->GetEditor(), nullptr);
  parent->Kill();
  parent->Release();
  EXPECT_EQ(field->GetEditor(), nullptr);
  EXPECT_FALSE(field->FocusEditor());
  tString text;
  EXPECT_FALSE(field->GetEditorText(text));
}

// Pixels of the image as 0xRRGGBB.
uint32_t rgb(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

int count_dark(const QImage& image, const tRect& area) {
  int count = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) count += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
  return count;
}

TEST_F(tEditorTest, CheckBoxEditorsDrawnFlatWithTheMark) {
  tRef<tLogicalField> enabled(new tLogicalField());
  tRef<tLogicalField> disabled(new tLogicalField());
  tRef<tLogicalField> left(new tLogicalField());
  enabled->OpenEditor(tRect{20, 20, 60, 24}, grid_, static_cast<COLORREF>(-1), 1);
  enabled->ShowValue("T");
  disabled->SetEditable(false);
  disabled->CreateViewer(tRect{20, 60, 60, 24}, grid_, "True", static_cast<COLORREF>(-1), 1);
  left->OpenEditor(tRect{20, 100, 60, 24}, grid_, 0x00FF00, 0);
  left->ShowValue("T");
  auto* box = static_cast<tBrowserCheckBox*>(left->GetEditor());
  ASSERT_NE(box->GetBackgroundBrush(), nullptr);
  EXPECT_EQ(box->GetBackgroundBrush()->GetColor(), 0x00FF00u);
  // A click toggles the state and nothing else.
  SendMessageA(box->GetHandle(), BM_CLICK, 0, 0);
  pump_gui();
  EXPECT_FALSE(box->GetCheck());
  SendMessageA(box->GetHandle(), BM_CLICK, 0, 0);
  pump_gui();
  EXPECT_TRUE(box->GetCheck());
  view_->Invalidate(true);
  UpdateWindow(view_->GetHandle());
  pump_gui();
  const std::string file = control_grab_path("browser_check_boxes");
  ASSERT_TRUE(win32_grab_window(view_->GetHandle(), file.c_str()));
  QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  const uint32_t face = tGUI::Get().GetSysColor(COLOR_BTNFACE);
  const uint32_t faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  struct tBox {
    tRect area;
    uint32_t fill;
  };
  // The editors sit inside the grid at the given areas; the grid is at (0, 0) of the view.
  for (const tBox& b : {tBox{{20, 20, 60, 24}, 0xFFFFFF}, tBox{{20, 60, 60, 24}, faceRgb},
                        tBox{{20, 100, 60, 24}, 0xFFFFFF}}) {
    EXPECT_EQ(rgb(image, b.area.x, b.area.y), 0x7F9DB9u);  // frame 0xB99D7F as BGR
    EXPECT_EQ(rgb(image, b.area.x + b.area.width - 1, b.area.y + b.area.height - 1), 0x7F9DB9u);
    EXPECT_EQ(rgb(image, b.area.x + 2, b.area.y + 2), b.fill);
  }
  // The mark: centred for alignment 1, near the left edge for alignment 0.
  EXPECT_GT(count_dark(image, {20 + 24, 20 + 6, 12, 12}), 8);
  EXPECT_EQ(count_dark(image, {20 + 2, 20 + 2, 18, 20}), 0);
  EXPECT_GT(count_dark(image, {20 + 2, 100 + 6, 13, 12}), 8);
  EXPECT_EQ(count_dark(image, {20 + 30, 100 + 2, 28, 20}), 0);
  enabled->DestroyEditor();
  disabled->DestroyEditor();
  left->DestroyEditor();
}

TEST_F(tEditorTest, CheckMarkPaintedByCellBackground) {
  tRef<tLogicalField> field(new tLogicalField());
  HDC dc = GetDC(grid_->GetHandle());
  tRef<tPainter> painter(new tPainter(dc));
  struct tCell {
    tRect area;
    COLORREF background;
    const char* value;
  };
  const tCell cells[] = {
      {{10, 10, 40, 20}, 0xFFFFFF, "T"},  {{60, 10, 40, 20}, 0x404040, "T"},
      {{110, 10, 40, 20}, 0xFFFFFF, "F"}, {{160, 10, 40, 20}, 0xFFFFFF, ""},
      {{210, 10, 40, 20}, 0x404040, "X"},
  };
  for (const tCell& cell : cells) {
    tBrush brush(cell.background, tBrush::kSolid);
    brush.AddRef();
    painter->SetBrush(&brush);
    painter->FillRect(cell.area);
    painter->SetBrush(nullptr);
    EXPECT_TRUE(field->DrawCell(cell.area, cell.value, painter.Get(), 1, 1, 1, nullptr));
  }
  painter.Reset(nullptr);
  ReleaseDC(grid_->GetHandle(), dc);
  const std::string file = control_grab_path("browser_check_marks");
  ASSERT_TRUE(win32_grab_window(grid_->GetHandle(), file.c_str()));
  QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  auto count = [&](const tRect& area, uint32_t colour) {
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) n += rgb(image, x, y) == colour ? 1 : 0;
    return n;
  };
  // Light cell: the dark mark; dark cell: the white mark; false and other values: nothing.
  EXPECT_GT(count_dark(image, cells[0].area), 8);
  EXPECT_GT(count(cells[1].area, 0xFFFFFF), 8);
  EXPECT_EQ(count(cells[1].area, 0xFF00FF), 0);  // the key colour is never drawn
  EXPECT_EQ(count_dark(image, cells[2].area), 0);
  EXPECT_EQ(count_dark(image, cells[3].area), 0);
  EXPECT_EQ(count(cells[4].area, 0xFFFFFF), 0);
  // Centred: the mark's pixels balance around the cell's middle.
  int leftHalf = 0;
  int rightHalf = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 50; ++x) (x < 30 ? leftHalf : rightHalf) += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
  EXPECT_NEAR(leftHalf, rightHalf, 12);
}

}  // namespace

}  // namespace browser_field_test
