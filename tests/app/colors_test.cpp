// Colour values of the settings file, the colour dialog with the remembered custom colours, the
// colour pop-up, the editor token styles, and the model clipboard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/setting_values.h"
#include "graphics/vert_colors.h"
#include "gui/copy_clipboard.h"
#include "platform/win32/profile.h"
#include "platform/win32/test_seam.h"
#include "tests/app/shell_test_support.h"

namespace colors_test {

namespace {

TEST(ColorValueTest, ParseAndFormat) {
  struct tCase {
    const char* text;
    int32_t fields;
    bool read;
    COLORREF colour;
    int32_t style;
  };
  const tCase cases[] = {
      {"255,0,0,", 3, true, RGB(255, 0, 0), 0},
      {"255,0,0", 3, false, 0, 0},  // its last character, 0, is then the separator
      {"  1,2,3,\t", 3, true, RGB(1, 2, 3), 0},
      {"256,300,0,", 3, true, RGB(0, 44, 0), 0},
      {"", 3, false, 0, 0},
      {"1,2,3,4,", 3, false, 0, 0},
      {"64,128,128,2,", 4, true, RGB(64, 128, 128), 2},
      {"64,128,128,", 4, false, 0, 0},  // a token style needs four numbers
  };
  for (const tCase& c : cases) {
    COLORREF colour = 0x77777777;
    int32_t style = 0;
    EXPECT_EQ(parse_color_value(c.text, c.fields, colour, style), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(colour, c.colour) << c.text;
      EXPECT_EQ(style, c.style) << c.text;
    } else {
      EXPECT_EQ(colour, 0x77777777u) << c.text;
    }
  }
  EXPECT_EQ(format_color_value(RGB(64, 128, 128), -1), "64,128,128,");
  EXPECT_EQ(format_color_value(RGB(64, 128, 128), 2), "64,128,128,2,");
  EXPECT_EQ(format_color_value(RGB(0, 0, 0), -1), "0,0,0,");
}

class ColorChooserTest : public ShellTest {
 protected:
  void TearDown() override {
    win32_remove_script();
    ShellTest::TearDown();
  }
};

TEST_F(ColorChooserTest, TheDialogRemembersTheCustomColoursOnlyWhenConfirmed) {
  tDalvoView& view = Open();
  // No settings file: the dialog is shown 16 white custom colours; OK writes them back.
  win32_install_script({{"ChooseColor", 1, "", {}, {static_cast<int32_t>(RGB(1, 2, 3))}}});
  EXPECT_EQ(view.ChooseCustomColor(&view, static_cast<COLORREF>(-1)), RGB(1, 2, 3));
  std::string text = ReadFile("dalvo.INI");
  for (int number = 1; number <= 16; ++number) {
    EXPECT_NE(text.find("Color_" + std::to_string(number) + "=255,255,255,"), std::string::npos) << number;
  }
  // The dialog's changes to the custom colours are kept.
  std::vector<int32_t> answer = {static_cast<int32_t>(RGB(9, 9, 9))};
  for (int number = 1; number <= 16; ++number) answer.push_back(static_cast<int32_t>(RGB(number, 0, 0)));
  win32_install_script({{"ChooseColor", 1, "", {}, answer}});
  EXPECT_EQ(view.ChooseCustomColor(&view, RGB(5, 5, 5)), RGB(9, 9, 9));
  text = ReadFile("dalvo.INI");
  EXPECT_NE(text.find("Color_16=16,0,0,"), std::string::npos);
  // Cancel writes nothing.
  win32_install_script({{"ChooseColor", 0, "", {}, {0}}});
  EXPECT_EQ(view.ChooseCustomColor(&view, RGB(5, 5, 5)), static_cast<COLORREF>(-1));
  EXPECT_EQ(ReadFile("dalvo.INI"), text);
  std::string keys;
  for (int number = 1; number <= 16; ++number) keys += "Color_" + std::to_string(number) + "|";
  EXPECT_EQ(std::string(view.ReadIniKeyList("Custom Colors").Str()), keys);
}

std::vector<COLORREF> offered;
int32_t dismissing_picker(tWindow*, int32_t, int32_t, const std::vector<COLORREF>& colours, int32_t,
                          const tStr& title, bool) {
  offered = colours;
  EXPECT_STREQ(title.Str(), "Colors");
  return -1;
}
int32_t choosing_picker(tWindow*, int32_t, int32_t, const std::vector<COLORREF>& colours, int32_t,
                        const tStr&, bool) {
  return static_cast<int32_t>(colours[3]);
}

TEST_F(ColorChooserTest, ThePopUpOffersTheSchemesBaseColours) {
  tDalvoView& view = Open();
  EXPECT_EQ(view.PopupColorMenu(RGB(1, 1, 1), -1, -1, false), static_cast<COLORREF>(-1))
      << "no pop-up installed";
  const tPaletteColorPicker previous = set_palette_color_picker(dismissing_picker);
  EXPECT_EQ(view.PopupColorMenu(RGB(1, 1, 1), 10, 20, true), static_cast<COLORREF>(-1));
  ASSERT_EQ(offered.size(), 36u);
  for (int32_t position = 1; position <= 36; ++position) {
    EXPECT_EQ(offered[static_cast<size_t>(position - 1)], view.GetVertColors(position)->GetBaseColor());
  }
  EXPECT_FALSE(std::ifstream(Path("dalvo.INI")).good()) << "the pop-up writes nothing";
  set_palette_color_picker(choosing_picker);
  EXPECT_EQ(view.PopupColorMenu(RGB(1, 1, 1), 10, 20, false), RGB(77, 122, 252));
  set_palette_color_picker(previous);
}

TEST_F(ColorChooserTest, TokenStylesKeepTheirDefaultsUnlessWellFormed) {
  WriteSettings("[Editor_Tokens_Style]\nTKStyle_1=10,20,30,2,\nTKStyle_2=1,2,3,\nTKStyle_4=300,0,0,3,\n");
  tDalvoView& view = Open();
  const tTokenStyleList& tokens = *view.GetTokenStyles();
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].colour, RGB(10, 20, 30));
  EXPECT_EQ(tokens[0].style, 2);
  EXPECT_EQ(tokens[1].colour, RGB(0, 160, 0));  // three numbers: ignored
  EXPECT_EQ(tokens[1].style, 1);
  EXPECT_EQ(tokens[2].colour, RGB(64, 128, 128));
  EXPECT_EQ(tokens[3].colour, RGB(44, 0, 0));
  view.SaveTokenStyles();
  // The styles wait in the settings file in memory until it is flushed.
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, view.GetSettingsFileName().Str()));
  const std::string text = ReadFile("dalvo.INI");
  EXPECT_NE(text.find("TKStyle_1=10,20,30,2,\n"), std::string::npos);
  EXPECT_NE(text.find("TKStyle_2=0,160,0,1,\n"), std::string::npos);
}

// A style holder standing in for the diagram elements' resources.
class tHolder : public tClassX {};

TEST(CopyClipboardTest, ClearKeepsTheFlagAndASecondCopyReplacesTheFirst) {
  tRef<tCopyClipboard> clipboard(new tCopyClipboard());
  tRef<tHolder> entityStyles(new tHolder);
  tRef<tHolder> lineStyles(new tHolder);
  clipboard->fromDictionary = 1;
  clipboard->modelName = "Shop";
  clipboard->AddEntity(11, entityStyles.Get(), 100, 200);
  clipboard->AddEntity(12, nullptr, 0, 0);
  clipboard->AddRelation(21, lineStyles.Get());
  clipboard->AddSubCategory(31, entityStyles.Get(), lineStyles.Get(), 5, 6);
  EXPECT_EQ(entityStyles->RefCount(), 3);  // ours, the entity's and the sub-category's
  ASSERT_EQ(clipboard->GetEntities()->Count(), 2);
  EXPECT_EQ(clipboard->GetEntities()->At(1)->x, 100);
  EXPECT_EQ(clipboard->GetEntities()->At(2)->styles, nullptr);
  EXPECT_EQ(clipboard->GetEntities()->At(1)->RefCount(), 1) << "the list is the only holder";
  EXPECT_EQ(clipboard->GetSubCategories()->At(1)->lineStyles, lineStyles.Get());

  // The next copy: Clear, then the name and the new items.
  clipboard->Clear();
  EXPECT_EQ(clipboard->fromDictionary, 1);
  EXPECT_TRUE(clipboard->modelName.IsEmpty());
  EXPECT_EQ(entityStyles->RefCount(), 1);
  EXPECT_EQ(lineStyles->RefCount(), 1);
  clipboard->fromDictionary = 0;
  clipboard->modelName = "Other";
  clipboard->AddEntity(13, nullptr, 1, 2);
  ASSERT_EQ(clipboard->GetEntities()->Count(), 1);
  EXPECT_EQ(clipboard->GetEntities()->At(1)->entity, 13);
  EXPECT_EQ(clipboard->GetRelations()->Count(), 0);
  EXPECT_EQ(clipboard->GetSubCategories()->Count(), 0);
}

}  // namespace

}  // namespace colors_test
