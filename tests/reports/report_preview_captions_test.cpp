// The preview window's captions come from the message catalog. The catalog of the build is set
// for the whole executable, so every window the tests open shows its own texts.

#include <gtest/gtest.h>

#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "reports/render/report_preview.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/test_paths.h"

namespace report_preview_captions_test {

namespace {

class tCatalogEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { tResModule::Get().SetLibrary(test_resource_library()); }
};

[[maybe_unused]] ::testing::Environment* const catalog_environment =
    ::testing::AddGlobalTestEnvironment(new tCatalogEnvironment);

std::string catalog(uint32_t id) {
  return tResStr(tResID(id)).Str();
}

TEST(tReportPreviewCaptionsTest, TitleButtonsAndTipsAreCatalogTexts) {
  ensure_report_application();
  const int id = OpenReportPreview(sample_pages(2), {});
  tReportPreview* preview = FindReportPreview(id);
  ASSERT_NE(preview, nullptr);
  spin_events();
  EXPECT_TRUE(
      preview->grab().save(QString::fromStdString(std::string(GRAB_FOLDER) + "/preview_captions.png")));
  EXPECT_EQ(preview->windowTitle().toStdString(), catalog(39910));  // no title asked for
  EXPECT_EQ(catalog(39910), "Preview");
  std::vector<std::string> texts;
  std::vector<std::string> tips;
  for (QToolButton* button : preview->findChildren<QToolButton*>()) {
    texts.push_back(button->text().toStdString());
    tips.push_back(button->toolTip().toStdString());
  }
  struct tCaption {
    uint32_t Id;
    const std::vector<std::string>& Where;
  };
  const tCaption captions[] = {{39911, tips}, {39912, tips},  {39913, tips},
                               {39914, tips}, {39915, texts}, {39916, texts}};
  for (const tCaption& caption : captions) {
    SCOPED_TRACE(caption.Id);
    const std::string text = catalog(caption.Id);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(std::find(caption.Where.begin(), caption.Where.end(), text), caption.Where.end());
  }
  EXPECT_EQ(preview->PageText().toStdString(), "Page 1 of 2");
  CloseReportPreview(id);
  spin_events();
}

}  // namespace

}  // namespace report_preview_captions_test
