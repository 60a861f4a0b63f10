// Property sheets with their pages (tab changes asked and refused, OK and close asking every
// page, Esc in a page, help contexts, the geometry of pages and buttons) and the help bar.

#include "gui/property_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/help_bar.h"
#include "gui/key_stroke.h"
#include "gui/tab_control.h"
#include "platform/win32/common_controls.h"
#include "tests/gui/controls_support.h"

namespace property_sheet_test {

namespace {

// A page that records what the sheet asks and answers as told.
class tRecordingPage : public tTabDialog {
 public:
  tRecordingPage(tWindow* parent, const char* name, int32_t width, int32_t height,
                 std::vector<std::string>* log)
      : tTabDialog(tRect{0, 0, width, height}, parent, true), name_(name), log_(log) {
    new tPushButton(tRect{10, 10, 80, 24}, this);
  }
  bool CanLeavePage(tPropertySheetDialog*) override {
    log_->push_back(name_ + " leave?");
    return canLeave;
  }
  bool CanApply(tPropertySheetDialog*, bool accepting) override {
    log_->push_back(name_ + (accepting ? " apply?" : " close?"));
    return canApply;
  }
  void OnPageShown(tPropertySheetDialog*) override { log_->push_back(name_ + " shown"); }
  void OnPageHidden(tPropertySheetDialog*) override { log_->push_back(name_ + " hidden"); }
  bool canLeave = true;
  bool canApply = true;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_started(); }
  // A sheet with two pages of different sizes (dialog units), the first current.
  tPropertySheetDialog* Make(uint32_t buttons) {
    sheet_ = new tPropertySheetDialog(nullptr, 500, buttons);
    sheet_->AddRef();
    sheet_->SetText("Preferences");
    first_ = new tRecordingPage(sheet_->GetTabStrip(), "General", 160, 80, &log_);
    second_ = new tRecordingPage(sheet_->GetTabStrip(), "Path", 120, 120, &log_);
    sheet_->AddPage("General", first_, true, 0);
    sheet_->AddPage("Path", second_, false, 720);
    return sheet_;
  }
  void TearDown() override {
    if (sheet_) {
      sheet_->Kill();
      sheet_->Release();
    }
    pump_gui();
  }
  void UserSelects(int32_t tab) {
    SendMessageA(sheet_->GetTabStrip()->GetHandle(), TCM_SETCURFOCUS, static_cast<WPARAM>(tab), 0);
    pump_gui();
  }
  tPropertySheetDialog* sheet_ = nullptr;
  tRecordingPage* first_ = nullptr;
  tRecordingPage* second_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(PropertySheetTest, GeometryFollowsTheLargestPageAndTheButtons) {
  for (uint32_t buttons : {0u, tPropertySheetDialog::kOkButton | tPropertySheetDialog::kCancelButton |
                                   tPropertySheetDialog::kHelpButton}) {
    SCOPED_TRACE(buttons);
    Make(buttons);
    tTabControl* strip = sheet_->GetTabStrip();
    const int32_t rows = strip->GetTabArea(0).height * strip->GetRowCount();
    const tArea general = first_->GetWindowSize();
    const tArea path = second_->GetWindowSize();
    const tArea stripSize = strip->GetWindowSize();
    EXPECT_EQ(stripSize.width, std::max(general.width, path.width) + 6);
    EXPECT_EQ(stripSize.height, rows + std::max(general.height, path.height) + 6);
    EXPECT_EQ(sheet_->GetButtonRowHeight(), buttons ? 21 : 0);
    const tRect client = sheet_->GetLocalArea();
    EXPECT_EQ(client.width, stripSize.width + sheet_->DialogUnitsToPixels(14));
    EXPECT_EQ(client.height,
              stripSize.height + sheet_->DialogUnitsToPixelsY(sheet_->GetButtonRowHeight() + 14));
    EXPECT_EQ(first_->GetAreaInParent().x, 3);
    EXPECT_EQ(second_->GetAreaInParent().y, rows + 3);
    if (buttons) {
      const tRect ok = sheet_->GetButton(tPropertySheetDialog::kOkButton)->GetAreaInParent();
      const tRect help = sheet_->GetButton(tPropertySheetDialog::kHelpButton)->GetAreaInParent();
      EXPECT_EQ(help.x - ok.x, 2 * sheet_->DialogUnitsToPixels(54));
      EXPECT_EQ(ok.y, stripSize.height + sheet_->DialogUnitsToPixelsY(14));
      EXPECT_NEAR(ok.x + (help.x + help.width - ok.x) / 2, client.width / 2, 2);
      sheet_->Show();
      EXPECT_FALSE(strip->IsHidden());
      pump_gui();
      const QImage image = grab_window(sheet_->GetHandle(), "property_sheet");
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.size(), QSize(sheet_->GetWindowSize().width, sheet_->GetWindowSize().height));
      // The tab titles are drawn in the strip's tab row, above the page.
      const QRect tabRow(image.width() - client.width + strip->GetAreaInParent().x,
                         image.height() - client.height + strip->GetAreaInParent().y, stripSize.width, rows);
      const QImage shown = image.convertToFormat(QImage::Format_RGB32);
      int dark = 0;
      for (int y = tabRow.top(); y <= tabRow.bottom(); ++y)
        for (int x = tabRow.left(); x <= tabRow.right(); ++x)
          if (qGray(shown.pixel(x, y)) < 90) ++dark;
      EXPECT_GT(dark, 20);
    } else {
      EXPECT_EQ(sheet_->GetButton(tPropertySheetDialog::kOkButton), nullptr);
    }
    sheet_->Kill();
    sheet_->Release();
    sheet_ = nullptr;
  }
}

TEST_F(PropertySheetTest, TabChangesAskThePageAndARefusalKeepsTheTab) {
  Make(tPropertySheetDialog::kOkButton);
  sheet_->Show();
  EXPECT_EQ(sheet_->GetCurrentPage(), 1);
  EXPECT_EQ(sheet_->GetHelpContext32(), 500u);  // page help 0: the default
  EXPECT_FALSE(first_->IsHidden());
  EXPECT_TRUE(second_->IsHidden());
  UserSelects(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"General leave?", "General hidden", "Path shown"}));
  EXPECT_EQ(sheet_->GetCurrentPage(), 2);
  EXPECT_TRUE(first_->IsHidden());
  EXPECT_FALSE(second_->IsHidden());
  EXPECT_EQ(sheet_->GetHelpContext32(), 720u);

  log_.clear();
  second_->canLeave = false;
  UserSelects(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"Path leave?"}));
  EXPECT_EQ(sheet_->GetTabStrip()->GetCurrentTab(), 1);
  EXPECT_EQ(sheet_->GetCurrentPage(), 2);
  // The next allowed change after a refusal only selects the current page's tab again.
  second_->canLeave = true;
  log_.clear();
  UserSelects(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"Path leave?"}));
  EXPECT_EQ(sheet_->GetTabStrip()->GetCurrentTab(), 1);
  EXPECT_EQ(sheet_->GetCurrentPage(), 2);
  log_.clear();
  UserSelects(0);
  EXPECT_EQ(sheet_->GetCurrentPage(), 1);
}

TEST_F(PropertySheetTest, OkAndCloseAskEveryPage) {
  struct tCase {
    const char* name;
    std::function<void(tPropertySheetDialog&)> act;
    bool secondApplies;
    std::vector<std::string> asked;
    int32_t result;
  };
  const std::vector<tCase> cases = {
      {"OK, second refuses",
       [](tPropertySheetDialog& s) { s.GetButton(2)->Click(); },
       false,
       {"General apply?", "Path apply?", "General close?", "Path close?"},
       0},
      {"OK",
       [](tPropertySheetDialog& s) { s.GetButton(2)->Click(); },
       true,
       {"General apply?", "Path apply?"},
       1},
      {"Esc in a page",
       [](tPropertySheetDialog& s) { s.GetPage(1)->OnKeyDown(tKeyStroke::FromCode(27), nullptr); },
       true,
       {"General close?", "Path close?"},
       0},
      {"a page accepts the sheet",
       [](tPropertySheetDialog& s) { s.GetPage(2)->AcceptSheet(); },
       true,
       {"General apply?", "Path apply?"},
       1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(tPropertySheetDialog::kOkButton | tPropertySheetDialog::kCancelButton);
    second_->canApply = c.secondApplies;
    tModalScripts scripts({[&](tDialog& dialog) {
      c.act(static_cast<tPropertySheetDialog&>(dialog));
      pump_gui();
      // A sheet left open by a refusal: let it close (the pages now agree).
      second_->canApply = true;
    }});
    EXPECT_EQ(sheet_->Execute(false), c.result);
    EXPECT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + std::min(log_.size(), c.asked.size())),
              c.asked);
    log_.clear();
    sheet_->Kill();
    sheet_->Release();
    sheet_ = nullptr;
  }
}

TEST(HelpBarTest, HeightTextRepaintsAndPicture) {
  ensure_gui_started();
  tRef<tView> host(new tView(tView::kCaption, tRect{40, 40, 420, 120}, nullptr));
  host->Show();
  auto* bar = new tHelpBar(tRect{0, 30, 400, 5}, host.Get());
  EXPECT_EQ(bar->GetAreaInParent().y, 30);
  EXPECT_EQ(bar->GetAreaInParent().width, 400);
  EXPECT_GT(bar->GetAreaInParent().height, 12);
  bar->SetText("Opens a model from the catalog");
  bar->SetText("Opens a model from the catalog");
  EXPECT_EQ(bar->GetRepaints(), 1);  // the same text again does not repaint
  bar->SetText("Saves the model");
  EXPECT_EQ(bar->GetRepaints(), 2);
  pump_gui();
  const QImage image = grab_window(bar->GetHandle(), "help_bar").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const int32_t height = image.height();
  auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
  EXPECT_EQ(image.pixel(0, height / 2) & 0xFFFFFF, rgb(tHelpBar::kDarkEdge) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(100, 0) & 0xFFFFFF, rgb(tHelpBar::kDarkEdge) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(100, height - 1) & 0xFFFFFF, rgb(tHelpBar::kLightEdge) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(1, height / 2) & 0xFFFFFF, rgb(tHelpBar::kInnerEdge) & 0xFFFFFF);
  // Text pixels near the text colour inside the text area, none right of it.
  const tRect area = bar->GetTextArea();
  int dark = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 0xB0 && qBlue(p) < 0xB0) ++dark;
    }
  EXPECT_GT(dark, 20);
  EXPECT_LE(area.x + area.width, 400 - height);  // the gripper's corner is kept free
  host->Kill();
}

}  // namespace

}  // namespace property_sheet_test
