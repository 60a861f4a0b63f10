// The colour and font choosers and the file dialog answered by script: cancels, the options the
// dialogs were asked with, the file dialog's names, filters, buffer, retries and its help.

#include "gui/choosers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/app_view.h"
#include "gui/file_dialog.h"
#include "gui/font.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/common_dialogs.h"
#include "tests/gui/controls_support.h"

namespace choosers_test {

namespace {

// Runs the body with the script installed; the exchanges as they happened.
std::vector<tModalExchange> with_script(const std::vector<tScriptedAnswer>& answers,
                                        const std::function<void()>& body) {
  win32_install_script(answers);
  body();
  std::vector<tModalExchange> exchanges = win32_exchanges();
  win32_remove_script();
  return exchanges;
}

TEST(ChooserTest, ColourCancelAndChoice) {
  ensure_gui_started();
  int32_t colour = 0;
  auto exchanges =
      with_script({{"ChooseColor", 0, "", {}, {}}}, [&] { colour = pick_color(nullptr, RGB(1, 2, 3)); });
  EXPECT_EQ(colour, -1);
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_TRUE(exchanges[0].flags & CC_RGBINIT);
  EXPECT_TRUE(exchanges[0].flags & CC_PREVENTFULLOPEN);  // the program's table: no custom part
  COLORREF table[16] = {};
  exchanges =
      with_script({{"ChooseColor", 1, "", {}, {0x123456}}}, [&] { colour = pick_color(nullptr, -1, table); });
  EXPECT_EQ(colour, 0x123456);
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_TRUE(exchanges[0].flags & CC_FULLOPEN);
  EXPECT_FALSE(exchanges[0].flags & CC_RGBINIT);
}

TEST(ChooserTest, FontOptionsBecomeFlags) {
  ensure_gui_started();
  struct tCase {
    uint32_t options;
    bool withColour;
    DWORD present;
    DWORD absent;
  };
  const tCase cases[] = {
      {0, false, CF_SCREENFONTS, CF_EFFECTS | CF_SCALABLEONLY | CF_FIXEDPITCHONLY},
      {kFontScalableOnly, false, CF_SCALABLEONLY, CF_FIXEDPITCHONLY},
      {kFontFixedPitchOnly, false, CF_FIXEDPITCHONLY, CF_SCALABLEONLY},
      {0, true, CF_EFFECTS | CF_SCREENFONTS, 0},
      {kFontNoEffects, true, CF_SCREENFONTS, CF_EFFECTS},
  };
  tRef<tFont> initial(new tFont(32, "Liberation Sans", 0, -13, true, false, false, false));
  for (const tCase& c : cases) {
    int32_t colour = -1;
    tFont* font = nullptr;
    auto exchanges = with_script({{"ChooseFont", 0, "", {}, {}}}, [&] {
      font = c.withColour ? choose_font(nullptr, colour, initial.Get(), c.options)
                          : pick_font(nullptr, initial.Get(), c.options);
    });
    EXPECT_EQ(font, nullptr);  // cancelled
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].flags & c.present, c.present) << c.options;
    EXPECT_EQ(exchanges[0].flags & c.absent, 0u) << c.options;
    EXPECT_TRUE(exchanges[0].flags & CF_INITTOLOGFONTSTRUCT);
  }
  // A choice: a new font of that face and the chosen colour.
  int32_t colour = -1;
  tFont* font = nullptr;
  with_script({{"ChooseFont", 1, "", {"Liberation Mono"}, {120, 400, 0, 0, 0, 0x0000FF}}},
              [&] { font = choose_font(nullptr, colour, nullptr); });
  ASSERT_NE(font, nullptr);
  tRef<tFont> held(font);
  EXPECT_STREQ(font->GetLogFont()->lfFaceName, "Liberation Mono");
  EXPECT_EQ(colour, 0x0000FF);
}

TEST(FileDialogTest, DirectoryFilterAndBufferSizes) {
  ensure_gui_started();
  tFileDialog dialog(nullptr, "Open script", "C:\\scripts\\");
  EXPECT_EQ(std::string(dialog.GetStartDirectory().Str()), "C:\\scripts");
  EXPECT_EQ(dialog.GetBufferSize(), 512u);
  EXPECT_EQ(dialog.GetOptions() & (OFN_ENABLEHOOK | OFN_HIDEREADONLY), OFN_ENABLEHOOK | OFN_HIDEREADONLY);
  // The last character separates; other separators stay text.
  dialog.SetFilter("Scripts|x (*.tcl)|*.tcl;All (*.*)|*.*;", 2);
  const char* filter = dialog.GetOpenStructure()->lpstrFilter;
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter, "Scripts|x (*.tcl)|*.tcl");
  filter += std::strlen(filter) + 1;
  EXPECT_STREQ(filter, "All (*.*)|*.*");
  filter += std::strlen(filter) + 1;
  EXPECT_STREQ(filter, "");
  EXPECT_EQ(dialog.GetOpenStructure()->nFilterIndex, 2u);
  dialog.SetOption(OFN_ALLOWMULTISELECT, true);
  with_script({{"GetOpenFileName", 0, "", {}, {}}}, [&] { EXPECT_FALSE(dialog.ChooseOpenFile()); });
  EXPECT_EQ(dialog.GetBufferSize(), 2048u);
  EXPECT_TRUE(dialog.GetOptions() & OFN_EXPLORER);
  // Every new dialog starts again at 512.
  tFileDialog next(nullptr, "Next", "");
  EXPECT_EQ(next.GetBufferSize(), 512u);
  EXPECT_FALSE(next.GetOptions() & OFN_ALLOWMULTISELECT);
  next.SetOption(OFN_HIDEREADONLY, false);
  EXPECT_FALSE(next.GetOptions() & OFN_HIDEREADONLY);
}

TEST(FileDialogTest, ChoicesRetriesAndLongPaths) {
  ensure_gui_started();
  // One retry without the name the system refused.
  tFileDialog dialog(nullptr, "Open", "/tmp");
  dialog.SetFileName("bad\001name");
  auto exchanges = with_script({{"GetOpenFileName", 1, "", {"/tmp/chosen.tcl"}, {}}},
                               [&] { EXPECT_TRUE(dialog.ChooseOpenFile()); });
  EXPECT_EQ(std::string(dialog.GetFileName().Str()), "/tmp/chosen.tcl");
  // A path longer than the nominal 512 bytes still comes back whole.
  const std::string deep = "/tmp/" + std::string(600, 'd') + "/" + std::string(200, 'f') + ".txt";
  tFileDialog longer(nullptr, "Open", "");
  with_script({{"GetOpenFileName", 1, "", {deep}, {}}}, [&] { EXPECT_TRUE(longer.ChooseOpenFile()); });
  EXPECT_EQ(std::string(longer.GetFileName().Str()), deep);
  // Multiple names that outgrow the buffer: grown to what the dialog reports, asked again.
  std::vector<std::string> names;
  for (int n = 0; n < 60; ++n)
    names.push_back("/tmp/many/" + std::string(90, 'n') + std::to_string(n) + ".dat");
  tFileDialog several(nullptr, "Open", "");
  several.SetOption(OFN_ALLOWMULTISELECT, true);
  exchanges = with_script({{"GetOpenFileName", 1, "", names, {}}, {"GetOpenFileName", 1, "", names, {}}},
                          [&] { EXPECT_TRUE(several.ChooseOpenFile()); });
  EXPECT_EQ(exchanges.size(), 2u);  // too small once, then whole
  const std::string& result = several.GetResult();
  EXPECT_EQ(std::string(result.c_str()), "/tmp/many");
  size_t count = 0;
  for (size_t at = std::strlen(result.c_str()) + 1; at < result.size();
       at += std::strlen(result.c_str() + at) + 1)
    ++count;
  EXPECT_EQ(count, names.size());
  // Cancel: false.
  tFileDialog cancelled(nullptr, "Open", "");
  with_script({{"GetOpenFileName", 0, "", {}, {}}}, [&] { EXPECT_FALSE(cancelled.ChooseOpenFile()); });
}

TEST(FileDialogTest, FolderBrowseCancelGivesAnEmptyNameAndTrue) {
  ensure_gui_started();
  tFileDialog dialog(nullptr, "Folder", "");
  dialog.SetFileName("left over");
  with_script({{"SHBrowseForFolder", 0, "", {}, {}}}, [&] { EXPECT_TRUE(dialog.ChooseFolder()); });
  EXPECT_TRUE(dialog.GetFileName().IsEmpty());
  with_script({{"SHBrowseForFolder", 1, "", {"/tmp"}, {}}}, [&] { EXPECT_TRUE(dialog.ChooseFolder()); });
  EXPECT_EQ(std::string(dialog.GetFileName().Str()), "/tmp");
}

// A frame that records the help asked of it.
class tHelpFrame : public tAppView {
 public:
  std::vector<uint16_t> topics;
  void ShowHelp(uint16_t topic) override { topics.push_back(topic); }
};

TEST(FileDialogTest, HelpNoticeReachesTheApplicationHelp) {
  ensure_gui_started();
  tRef<tHelpFrame> frame(new tHelpFrame());
  tFileDialog dialog(nullptr, "Open", "");
  dialog.SetHelpContext(4711);
  OFNOTIFYA notice{};
  notice.hdr.code = CDN_HELP;
  notice.lpOFN = dialog.GetOpenStructure();
  EXPECT_EQ(dialog.GetOpenStructure()->lpfnHook, &tFileDialog::HookProcedure);
  tFileDialog::HookProcedure(nullptr, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  ASSERT_EQ(frame->topics.size(), 1u);
  EXPECT_EQ(frame->topics[0], 4711);
  notice.hdr.code = CDN_INITDONE;  // anything else: no answer
  tFileDialog::HookProcedure(nullptr, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(frame->topics.size(), 1u);
  frame->Kill();
}

}  // namespace

}  // namespace choosers_test
