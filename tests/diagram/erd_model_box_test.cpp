// The title box on a real model: its texts from the model's settings (a blank version, the save
// time in the locale's short date), the two columns fitted to the window's painter, a long title
// widening the right column, the record, the style table's entries, its menu and the dialog's
// script, and the box drawn at 100 % and 50 %.

#include "diagram/elements/erd_model_box.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/core/globals_descr.h"
#include "foundation/date_time.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "gui/menu.h"
#include "tests/diagram/free_shape_fixture.h"
#include "tests/diagram/test_agent.h"
#include "tests/support/installed_model.h"

namespace erd_model_box_test {

namespace {

// The installed-tables model environment, set up and torn down by the box fixture.
class tModelEnvironment : public installed_model::tInstalledModelEnvironment {
 public:
  using tInstalledModelEnvironment::CreateModel;
  using tInstalledModelEnvironment::SetUp;
  using tInstalledModelEnvironment::TearDown;
  void TestBody() override {}
  tDataModel* Model() const { return model.Get(); }
};

// The agent double that also answers the model.
class tModelAgentDouble : public tTestErdAgent {
 public:
  tDataModel* GetModel() const override { return model; }
};

constexpr COLORREF kPanel = RGB(0xE0, 0xF0, 0xD0);
constexpr COLORREF kPanelInk = RGB(0x10, 0x40, 0x10);

class ErdModelBoxTest : public FreeShapeTest {
 protected:
  void SetUp() override {
    const char* kept = std::getenv("LC_TIME");
    keptLocale_ = kept != nullptr ? kept : "";
    hadLocale_ = kept != nullptr;
    setenv("LC_TIME", "C", 1);
    environment.SetUp();
    environment.CreateModel("Orders");
    FreeShapeTest::SetUp();
    tRef<tPen> ink(new tPen(kPanelInk, PS_SOLID, 0));
    tRef<tBrush> panel(new tBrush(kPanel, tBrush::kSolid));
    tRef<tFont> font(make_text_font());
    styles->SetResource(54, ink.Get(), false, false);
    styles->SetResource(55, panel.Get(), false, false);
    styles->SetResource(56, font.Get(), false, false);
    agent.Reset(new tModelAgentDouble);
    agent->model = environment.Model();
    diagram->Cleanup();
    diagram.Reset(new tTestErd(agent.Get(), styles.Get()));
  }
  void TearDown() override {
    set_title_box_editor(nullptr);
    FreeShapeTest::TearDown();
    agent.Reset(nullptr);
    environment.TearDown();
    if (hadLocale_)
      setenv("LC_TIME", keptLocale_.c_str(), 1);
    else
      unsetenv("LC_TIME");
  }

  void SetSetting(const char* name, const char* value) {
    tGlobalsDescr* settings = environment.Model()->GetGlobalsDescr();
    ASSERT_NE(settings, nullptr);
    const int32_t handle = settings->FindText(name);
    ASSERT_GE(handle, 0) << name;
    ASSERT_TRUE(settings->PutPlainField(value, handle)) << name;
  }
  int32_t LabelX(tErdModelBox& box, const char* text) {
    tLabel* label = box.FindLabel(text);
    EXPECT_NE(label, nullptr) << text;
    return label != nullptr ? label->GetPoint().x : -1;
  }
  int32_t Width(tErdModelBox& box, const char* text) {
    tLabel* label = box.FindLabel(text);
    return label != nullptr ? label->GetShownWidth() : -1;
  }

  tModelEnvironment environment;
  tRef<tModelAgentDouble> agent;

 private:
  std::string keptLocale_;
  bool hadLocale_ = false;
};

TEST_F(ErdModelBoxTest, TextsComeFromTheModelAndTheDiagram) {
  struct Case {
    const char* version;
    const char* saveTime;
    const char* shownVersion;
    bool dated;
  };
  tDateTime day;
  day.local = 1;
  day.time.year = 2001;
  day.time.month = 3;
  day.time.day = 15;
  const std::string date = format_date(day, "").Str();
  ASSERT_FALSE(date.empty());
  for (const Case& test : std::vector<Case>{{"", "15032001090507", "0", true},
                                            {"  \t", " 15032001090507 ", "0", true},
                                            {"2.1", "", "2.1", false},
                                            {"7", "99999999999999", "7", false}}) {
    SCOPED_TRACE(std::string("version '") + test.version + "', save time '" + test.saveTime + "'");
    SetSetting("VERSION", test.version);
    SetSetting("SAVE_TIME", test.saveTime);
    SetSetting("M_TITLE", "Order entry");
    SetSetting("COMPANY", "Northwind");
    tRef<tErdModelBox> box(new tErdModelBox(0, {10, 10}, kNormal));
    box->SetOwner(diagram.Get());
    box->Relayout();
    EXPECT_STREQ(box->GetVersion().Str(), test.shownVersion);
    EXPECT_EQ(std::string(box->GetSaveTime().Str()), test.dated ? date + "  9:05:07" : "");
    EXPECT_STREQ(box->GetModelTitle().Str(), "Order entry");
    for (const char* text :
         {"Model: ", "Orders", "Diagram: ", "Display: ", "Company: ", "Northwind", "Designer: ", "Version: "})
      EXPECT_NE(box->FindLabel(text), nullptr) << text;
    // No window: each column's captions and values lie at its start.
    EXPECT_EQ(LabelX(*box, "Model: "), 0);
    EXPECT_EQ(LabelX(*box, "Orders"), 0);
    EXPECT_EQ(LabelX(*box, "Company: "), tErdModelBox::kRightColumn);
    EXPECT_EQ(LabelX(*box, "Northwind"), tErdModelBox::kRightColumn);
    box->SetOwner(nullptr);
  }
}

TEST_F(ErdModelBoxTest, ColumnsFitThePainterAndALongTitleWidensTheRightOne) {
  SetSetting("COMPANY", "Northwind");
  SetSetting("DESIGNER", "A. Designer");
  ShowCanvas();
  for (const char* title : {"Short", "A model title much longer than every other text of the box"}) {
    SCOPED_TRACE(title);
    SetSetting("M_TITLE", title);
    tErdModelBox* box = Place(new tErdModelBox(0, {20, 20}, kNormal));
    EXPECT_FALSE(box->IsResizable());
    int32_t captions = 0;
    int32_t values = 0;
    for (const char* caption : {"Model: ", "Diagram: ", "Designer: ", "Version: "})
      captions = std::max(captions, Width(*box, caption));
    for (const char* value : {"Orders", "A. Designer", "0"}) values = std::max(values, Width(*box, value));
    const int32_t left = captions + values;
    EXPECT_EQ(LabelX(*box, "Orders"), captions);
    EXPECT_EQ(LabelX(*box, "Company: "), left + 21);
    EXPECT_EQ(LabelX(*box, "Northwind"),
              left + 21 + std::max(Width(*box, "Company: "), Width(*box, "Display: ")));
    EXPECT_EQ(LabelX(*box, title), left + 21);
    // The rules: the left ones end at L, the right ones span the right column.
    const std::vector<tLine*>& rules = box->GetRules();
    ASSERT_EQ(rules.size(), 6u);
    EXPECT_EQ(rules[0]->GetSecond().x, left);
    EXPECT_EQ(rules[1]->GetFirst().x, left + 21);
    const int32_t rightEnd = rules[1]->GetSecond().x;
    EXPECT_GE(rightEnd, left + 21 + Width(*box, title));
    // The panel's top-left corner is the box's position; the box has no handles.
    EXPECT_EQ(box->GetBox().x, 20);
    EXPECT_EQ(box->GetBox().y, 20);
    box->SetState(kSelected);
    int32_t cursor = 0;
    EXPECT_FALSE(box->IsResizable());
    const tRect shown = box->GetBox();
    EXPECT_TRUE(box->HitHandle({shown.x, shown.y}, cursor));  // marks show, but no resize is offered
    diagram->RemoveObject(box);
  }
}

TEST_F(ErdModelBoxTest, RecordKeepsCopiesOfTheStylesAndEveryCutFails) {
  tRef<tErdModelBox> plain(new tErdModelBox(0, {30, 40}, kNormal));
  expect_record_round_trip(*plain, [] { return new tErdModelBox; });
  tRef<tErdModelBox> styled(new tErdModelBox(0, {-3, 4}, kNormal));
  styled->SetOwner(diagram.Get());
  styled->LoadStyles();
  styled->SetOwner(nullptr);
  expect_record_round_trip(*styled, [] { return new tErdModelBox; });
  // The copies are written but the box draws with the table: it has no own style.
  EXPECT_EQ(styled->GetOwnStyle(54), nullptr);
  EXPECT_EQ(styled->GetOwnStyle(56), nullptr);
}

TEST_F(ErdModelBoxTest, StylesMenuAndDialog) {
  tErdModelBox* box = Place(new tErdModelBox(0, {20, 20}, kNormal));
  EXPECT_TRUE(box->OnResourceChanged(54));
  EXPECT_TRUE(box->OnResourceChanged(55));
  EXPECT_FALSE(box->OnResourceChanged(56));  // laid out again, but not answered as changed
  EXPECT_FALSE(box->OnResourceChanged(27));

  tPopUpMenu* menu = box->GetContextMenu();
  std::vector<std::string> texts;
  for (int32_t position = 1; position <= menu->GetItemCount(); ++position)
    texts.push_back(menu->IsSeparator(position, true) ? "-" : menu->GetItemText(position, true).Str());
  EXPECT_EQ(texts, (std::vector<std::string>{"&Edit...", "&Hide", "-", "Send &To"}));

  // The dialog's script changes the title; the box shows it after the dialog.
  int dialogs = 0;
  set_title_box_editor([&](tErdModelBox& edited) {
    ++dialogs;
    EXPECT_EQ(&edited, box);
    SetSetting("M_TITLE", "Edited title");
    return true;
  });
  diagram->SetModified(false);
  ASSERT_TRUE(menu->HandleCommand(GetMenuItemID(menu->GetHandle(), 0)));
  EXPECT_EQ(dialogs, 1);
  EXPECT_STREQ(box->GetModelTitle().Str(), "Edited title");
  EXPECT_TRUE(diagram->IsModified());
  // Cancelled, nothing is laid out again.
  set_title_box_editor([&](tErdModelBox&) {
    ++dialogs;
    SetSetting("M_TITLE", "Not shown");
    return false;
  });
  tErdModelBox::Open(box);
  EXPECT_EQ(dialogs, 2);
  EXPECT_STREQ(box->GetModelTitle().Str(), "Edited title");
  EXPECT_EQ(tErdObj::MenuObject(), nullptr);
}

TEST_F(ErdModelBoxTest, DrawnAtFullAndHalfSize) {
  SetSetting("M_TITLE", "Order entry");
  SetSetting("COMPANY", "Northwind");
  SetSetting("SAVE_TIME", "15032001090507");
  for (const int32_t zoom : {1, 0}) {
    SCOPED_TRACE(zoom == 1 ? "100 %" : "50 %");
    ShowCanvas(zoom);
    tErdModelBox* box = Place(new tErdModelBox(0, {40, 40}, kNormal));
    Repaint();
    Grab(zoom == 1 ? "title_box_100" : "title_box_50");
    const COLORREF paper = Background();
    const tRect panel = box->GetBox();
    const tLocation from = canvas->DiagramToWindowPoint({panel.x, panel.y});
    const tLocation to =
        canvas->DiagramToWindowPoint({panel.x + panel.width - 1, panel.y + panel.height - 1});
    // The rounded corners stay empty, the panel is filled, the texts are drawn on it.
    EXPECT_EQ(At(from.x, from.y), paper);
    EXPECT_EQ(At(to.x, to.y), paper);
    const tLocation middleLeft = canvas->DiagramToWindowPoint({panel.x + 4, panel.y + panel.height / 2});
    EXPECT_EQ(At(middleLeft.x, middleLeft.y), kPanel);
    EXPECT_TRUE(AnyOther({from.x + 8, from.y + 4, to.x - from.x - 16, to.y - from.y - 8}, kPanel));
    EXPECT_EQ(At(from.x - 2, middleLeft.y), paper);
    canvas->Kill();
    frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
    diagram->Cleanup();
    diagram.Reset(new tTestErd(agent.Get(), styles.Get()));
  }
}

}  // namespace

}  // namespace erd_model_box_test
