// The images the code loads: every name from the built resource library (or from the program's
// own set, which this test program links in as dalvo does), strip sizes and states, transparent
// colours as their loaders use them, cursor hot spots and icon sizes; and the renderer's refusal
// of an image list that does not match the names the code loads.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/common_controls.h"
#include "platform/win32/image_list.h"
#include "platform/win32/resource_private.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_images.h"
#include "tests/support/temp_folder.h"

namespace resource_images_test {

namespace {

namespace fs = std::filesystem;
using res_images::kMagenta;
using res_images::kNoKey;
using res_images::kWhite;

// A ground no image uses: where a bitmap is transparent, this shows through.
constexpr COLORREF kGround = RGB(0x2B, 0x7A, 0x3C);

// One bitmap to check: its name, size and the key its loader passes.
struct tBitmapCase {
  std::string name;
  int width;
  int height;
  uint32_t key;
  bool strip;
};

std::vector<tBitmapCase> library_bitmaps() {
  std::vector<tBitmapCase> cases;
  for (const res_images::tToolStrip& strip : res_images::kToolStrips)
    for (const char* name : {strip.normal, strip.disabled, strip.hot})
      cases.push_back({name, strip.images * strip.size, strip.size, strip.key, true});
  for (const res_images::tBitmapName& bitmap : res_images::kBitmaps)
    cases.push_back({bitmap.name, bitmap.width, bitmap.height, bitmap.key, false});
  return cases;
}

class ResourceImagesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    library_ = LoadLibraryA(DALVOR32_LIBRARY);
    ASSERT_NE(library_, nullptr);
    dc_ = CreateCompatibleDC(nullptr);
    source_ = CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    DeleteDC(source_);
    DeleteDC(dc_);
    FreeLibrary(library_);
  }
  // The bitmap's pixels, read through a device context.
  QImage pixels(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
    HGDIOBJ previous = SelectObject(source_, bitmap);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const COLORREF colour = GetPixel(source_, x, y);
        image.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
      }
    SelectObject(source_, previous);
    return image;
  }
  // A surface of the ground colour selected into dc_.
  HBITMAP ground_surface(int width, int height) {
    HBITMAP surface = CreateCompatibleBitmap(dc_, width, height);
    SelectObject(dc_, surface);
    HBRUSH brush = CreateSolidBrush(kGround);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    return surface;
  }
  // What dc_ shows at (x, y) as 0xRRGGBB.
  uint32_t shown(int x, int y) {
    const COLORREF colour = GetPixel(dc_, x, y);
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  }
  HMODULE library_ = nullptr;
  HDC dc_ = nullptr;
  HDC source_ = nullptr;
};

uint32_t rgb_of(QRgb pixel) {
  return pixel & 0xFFFFFFu;
}

TEST_F(ResourceImagesTest, EveryBitmapLoadsAtItsSize) {
  for (const tBitmapCase& c : library_bitmaps()) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = LoadBitmapA(library_, c.name.c_str());
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    DeleteObject(bitmap);
    // Only the library holds it: the program's own set does not.
    EXPECT_EQ(LoadBitmapA(GetModuleHandleA(nullptr), c.name.c_str()), nullptr);
  }
}

TEST_F(ResourceImagesTest, ProgramHoldsItsOwnImages) {
  HMODULE program = GetModuleHandleA(nullptr);
  for (const res_images::tBitmapName& bitmap : res_images::kProgramBitmaps) {
    SCOPED_TRACE(bitmap.name);
    HBITMAP loaded = LoadBitmapA(program, bitmap.name);
    ASSERT_NE(loaded, nullptr);
    const QImage image = pixels(loaded);
    EXPECT_EQ(image.size(), QSize(bitmap.width, bitmap.height));
    // A picture, not a blank: many colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);
    DeleteObject(loaded);
    EXPECT_EQ(LoadBitmapA(library_, bitmap.name), nullptr);  // the library does not hold it
  }
  for (const char* name : res_images::kProgramIcons) {
    SCOPED_TRACE(name);
    HICON icon = LoadIconA(program, name);
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
  }
  // The splash's 16-colour variant is delivered by neither.
  EXPECT_EQ(LoadBitmapA(program, "ABOUT_BITMAP16"), nullptr);
  EXPECT_EQ(LoadBitmapA(library_, "ABOUT_BITMAP16"), nullptr);
  // The program's set holds no texts: the version check still needs the library.
  char text[16];
  EXPECT_EQ(LoadStringA(program, 30001, text, sizeof text), 0);
}

// dalvo itself is linked with the same set and exports the table the layer looks for.
TEST(ProgramResourcesTest, DalvoExportsItsResourceTable) {
  if (std::system("command -v nm > /dev/null") != 0) GTEST_SKIP() << "nm (binutils) is not installed";
  const std::string command =
      "nm -D --defined-only '" + std::string(DALVO_PROGRAM) + "' | grep -q ' T dalvo_resource_table$'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(ResourceImagesTest, StripStatesMatchAndDiffer) {
  for (const res_images::tToolStrip& strip : res_images::kToolStrips) {
    SCOPED_TRACE(strip.normal);
    QImage states[3];
    const char* names[3] = {strip.normal, strip.disabled, strip.hot};
    for (int state = 0; state < 3; ++state) {
      HBITMAP bitmap = LoadBitmapA(library_, names[state]);
      ASSERT_NE(bitmap, nullptr) << names[state];
      states[state] = pixels(bitmap);
      DeleteObject(bitmap);
    }
    ASSERT_EQ(states[1].size(), states[0].size());
    ASSERT_EQ(states[2].size(), states[0].size());
    for (int image = 0; image < strip.images; ++image) {
      SCOPED_TRACE("image " + std::to_string(image));
      int drawn = 0;
      int saturatedWhenDisabled = 0;
      int differentWhenHot = 0;
      for (int y = 0; y < strip.size; ++y)
        for (int x = image * strip.size; x < (image + 1) * strip.size; ++x) {
          const uint32_t normal = rgb_of(states[0].pixel(x, y));
          // Every state is transparent at the same pixels.
          ASSERT_EQ(rgb_of(states[1].pixel(x, y)) == strip.key, normal == strip.key) << x << "," << y;
          ASSERT_EQ(rgb_of(states[2].pixel(x, y)) == strip.key, normal == strip.key) << x << "," << y;
          if (normal == strip.key) continue;
          ++drawn;
          const QRgb disabled = states[1].pixel(x, y);
          if (std::max({qRed(disabled), qGreen(disabled), qBlue(disabled)}) -
                  std::min({qRed(disabled), qGreen(disabled), qBlue(disabled)}) >
              8)
            ++saturatedWhenDisabled;
          if (states[2].pixel(x, y) != states[0].pixel(x, y)) ++differentWhenHot;
        }
      // Each image shows something, but is not a full square: a button image is cut out.
      EXPECT_GT(drawn, strip.size * strip.size / 16);
      EXPECT_LT(drawn, strip.size * strip.size);
      EXPECT_EQ(saturatedWhenDisabled, 0);  // disabled is grey
      EXPECT_GT(differentWhenHot, drawn / 4);
    }
  }
}

// Known pixels of a few drawings come out in their own colours: red, green and blue in their
// places, and the key where nothing is drawn.
TEST_F(ResourceImagesTest, DrawingsKeepTheirColours) {
  struct tPixelCase {
    const char* bitmap;
    int x;
    int y;
    uint32_t rgb;
  };
  const std::vector<tPixelCase> cases = {
      {"APPTOOLDRAWING", 24 + 12, 12, 0xFCE94F},  // the yellow of "Add Rectangle"
      {"APPTOOLDRAWING", 0, 0, kMagenta},         // the corner of "Add Text"
      {"T_DICCL", 10, 10, 0x3465A4},              // the blue cover of the closed dictionary
      {"T_DICCL", 0, 15, kMagenta},
      {"MENU_CHECK", 0, 0, kWhite},
      {"3DBAR", 2, 0, 0xC0C0C0},
  };
  for (const tPixelCase& c : cases) {
    SCOPED_TRACE(std::string(c.bitmap) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    HBITMAP bitmap = LoadBitmapA(library_, c.bitmap);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(rgb_of(pixels(bitmap).pixel(c.x, c.y)), c.rgb);
    DeleteObject(bitmap);
  }
}

// Each keyed bitmap drawn as its loader draws it, through a masked image list (tool strips, tree
// images, the menu image list) and by a transparent blit (check marks, gripper, diagram rows):
// the ground shows at its transparent pixels, the image everywhere else, and nothing of the key.
TEST_F(ResourceImagesTest, KeyedBitmapsShowTheGroundAtTheirKey) {
  std::vector<tBitmapCase> cases;
  for (const tBitmapCase& c : library_bitmaps())
    if (c.key != kNoKey) cases.push_back(c);
  int sheetHeight = 0;
  for (const tBitmapCase& c : cases) sheetHeight += c.height + 2;
  QImage sheet(520, sheetHeight, QImage::Format_RGB32);  // both ways, side by side, for a person
  sheet.fill(qRgb(0xFF, 0xFF, 0xFF));
  int sheetTop = 0;
  for (const tBitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = LoadBitmapA(library_, c.name.c_str());
    ASSERT_NE(bitmap, nullptr);
    const QImage source = pixels(bitmap);
    int keyed = 0;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) keyed += rgb_of(source.pixel(x, y)) == c.key;
    EXPECT_GT(keyed, 0) << "no transparent pixel";
    EXPECT_LT(keyed, source.width() * source.height()) << "nothing drawn";

    // The key as COLORREF (0x00BBGGRR): magenta and white read the same.
    const COLORREF key = RGB((c.key >> 16) & 0xFF, (c.key >> 8) & 0xFF, c.key & 0xFF);
    HBITMAP surface = ground_surface(2 * c.width + 8, c.height);
    // Through an image list of images as wide as high, masked by the key.
    HIMAGELIST list = ImageList_Create(c.height, c.height, ILC_COLOR32 | ILC_MASK, 1, 0);
    const int first = ImageList_AddMasked(list, bitmap, key);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(ImageList_GetImageCount(list), c.width / c.height);
    for (int image = 0; image < c.width / c.height; ++image)
      ImageList_Draw(list, image, dc_, image * c.height, 0, ILD_TRANSPARENT);
    ImageList_Destroy(list);
    // By a transparent blit beside it.
    HGDIOBJ previous = SelectObject(source_, bitmap);
    TransparentBlt(dc_, c.width + 8, 0, c.width, c.height, source_, 0, 0, c.width, c.height, key);
    SelectObject(source_, previous);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const uint32_t pixel = rgb_of(source.pixel(x, y));
        const uint32_t expected = pixel == c.key ? 0x2B7A3Cu : pixel;
        ASSERT_EQ(shown(x, y), expected) << "image list at " << x << "," << y;
        ASSERT_EQ(shown(c.width + 8 + x, y), expected) << "blit at " << x << "," << y;
      }
    for (int y = 0; y < sheet.height() && y < c.height; ++y)
      for (int x = 0; x < std::min(sheet.width(), 2 * c.width + 8); ++x) {
        const uint32_t pixel = shown(x, y);
        sheet.setPixel(x, sheetTop + y, 0xFF000000u | pixel);
      }
    sheetTop += c.height + 2;
    DeleteObject(surface);
    DeleteObject(bitmap);
  }
  sheet.save("keyed_bitmaps.png");
}

// The main frame's tool bars as the shell makes them (24-pixel images, padding 6, flat and
// transparent over the band): every strip's buttons, the second half disabled, grabbed to PNG.
// Nothing of the key shows, and the band's colour shows around the images.
TEST_F(ResourceImagesTest, ToolBarsShowTheStripsCutOut) {
  constexpr COLORREF kBand = RGB(154, 154, 182);  // the lower end of the bands' gradient
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "ResourceImagesBand";
  windowClass.hbrBackground = CreateSolidBrush(kBand);
  RegisterClassA(&windowClass);
  int widest = 0;
  for (const res_images::tToolStrip& strip : res_images::kToolStrips) widest = std::max(widest, strip.images);
  const int rows = static_cast<int>(std::size(res_images::kToolStrips));
  const HWND band = CreateWindowExA(0, "ResourceImagesBand", "tool bars", WS_POPUP | WS_VISIBLE, 0, 0,
                                    widest * 30 + 10, rows * 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(band, nullptr);
  std::vector<HIMAGELIST> lists;
  for (int row = 0; row < rows; ++row) {
    const res_images::tToolStrip& strip = res_images::kToolStrips[row];
    SCOPED_TRACE(strip.normal);
    const HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                     WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT |
                                         CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                                     0, row * 30, widest * 30, 30, band, nullptr, nullptr, nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(strip.size, strip.size));
    SendMessageA(bar, TB_SETPADDING, 0, MAKELPARAM(6, 6));
    const UINT messages[3] = {TB_SETIMAGELIST, TB_SETDISABLEDIMAGELIST, TB_SETHOTIMAGELIST};
    const char* names[3] = {strip.normal, strip.disabled, strip.hot};
    for (int state = 0; state < 3; ++state) {
      HIMAGELIST list = ImageList_Create(strip.size, strip.size, ILC_COLOR32 | ILC_MASK, strip.images, 0);
      HBITMAP bitmap = LoadBitmapA(library_, names[state]);
      ASSERT_EQ(ImageList_AddMasked(list, bitmap, kMagenta), 0);
      DeleteObject(bitmap);
      SendMessageA(bar, messages[state], 0, reinterpret_cast<LPARAM>(list));
      lists.push_back(list);
    }
    std::vector<TBBUTTON> buttons;
    for (int image = 0; image < strip.images; ++image) {
      TBBUTTON button{};
      button.iBitmap = image;
      button.idCommand = 100 + image;
      button.fsState = image < (strip.images + 1) / 2 ? TBSTATE_ENABLED : 0;
      button.fsStyle = TBSTYLE_BUTTON;
      button.iString = -1;
      buttons.push_back(button);
    }
    ASSERT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
    UpdateWindow(bar);
  }
  UpdateWindow(band);
  ASSERT_TRUE(win32_grab_window(band, "tool_bars.png"));
  const QImage grab("tool_bars.png");
  ASSERT_FALSE(grab.isNull());
  int bandPixels = 0;
  for (int y = 0; y < grab.height(); ++y)
    for (int x = 0; x < grab.width(); ++x) {
      const uint32_t pixel = rgb_of(grab.pixel(x, y));
      ASSERT_NE(pixel, kMagenta) << x << "," << y;
      bandPixels += pixel == 0x9A9AB6u;
    }
  EXPECT_GT(bandPixels, grab.width() * grab.height() / 3);
  DestroyWindow(band);
  for (HIMAGELIST list : lists) ImageList_Destroy(list);
  DeleteObject(windowClass.hbrBackground);
}

TEST_F(ResourceImagesTest, MenuAndTreeImageListsLoadAsTheirLoadersAsk) {
  // The menu image list: image width 0 (as wide as high), keyed white.
  HIMAGELIST menu = ImageList_LoadImageA(library_, "MENU_CHECK", 0, 0, kWhite, IMAGE_BITMAP, LR_DEFAULTCOLOR);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(menu), 1);
  ImageList_Destroy(menu);
  // The tree: 28 images of 16 x 16 added one by one, keyed magenta, in table order.
  HIMAGELIST tree = ImageList_Create(res_images::kTreeImageSize, res_images::kTreeImageSize,
                                     ILC_COLORDDB | ILC_MASK, res_images::kTreeImageCount, 0);
  for (int position = 0; position < res_images::kTreeImageCount; ++position) {
    const char* name = res_images::kBitmaps[res_images::kTreeImageFirst + position].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(std::string(name).rfind("T_", 0), 0u);
    HBITMAP bitmap = LoadBitmapA(library_, name);
    EXPECT_EQ(ImageList_AddMasked(tree, bitmap, kMagenta), position);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(std::string(res_images::kBitmaps[res_images::kTreeImageFirst].name), "T_FOLDCL");
  ImageList_Destroy(tree);
}

TEST_F(ResourceImagesTest, CursorsHaveTheirHotSpotOnTheShape) {
  std::set<std::string> listed(std::begin(res_images::kCursors), std::end(res_images::kCursors));
  for (const char* entry : res_images::kDiagramCursors) {
    if (entry) {
      EXPECT_TRUE(listed.count(std::string(entry) + "_CURSOR")) << entry;
    }
  }
  for (const char* name : res_images::kCursors) {
    SCOPED_TRACE(name);
    HCURSOR cursor = LoadCursorA(library_, name);
    ASSERT_NE(cursor, nullptr);
    QImage image;
    QPoint hotSpot;
    ASSERT_TRUE(win32::loaded_icon_image(cursor, image, hotSpot));
    EXPECT_EQ(image.size(), QSize(res_images::kCursorSize, res_images::kCursorSize));
    EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(hotSpot)) << hotSpot.x() << "," << hotSpot.y();
    // The hot spot lies on the drawn shape or right beside it, where a person points.
    bool near = false;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const QPoint at = hotSpot + QPoint(dx, dy);
        near = near || (image.rect().contains(at) && qAlpha(image.pixel(at)) > 128);
      }
    EXPECT_TRUE(near);
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) transparent += qAlpha(image.pixel(x, y)) == 0;
    EXPECT_GT(transparent, image.width() * image.height() / 3);  // a shape, not a square
    DestroyCursor(cursor);
  }
}

// The group's images by their directory: exactly the sizes a desktop asks for.
std::vector<int> icon_sizes(HMODULE module, const char* name) {
  std::vector<int> sizes;
  HRSRC found = FindResourceA(module, name, RT_GROUP_ICON);
  if (!found) return sizes;
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  const int count = data[4] | (data[5] << 8);
  for (int index = 0; index < count; ++index) sizes.push_back(data[6 + 16 * index]);
  return sizes;
}

TEST_F(ResourceImagesTest, IconsHoldEveryDesktopSize) {
  const std::vector<int> wanted(std::begin(res_images::kIconSizes), std::end(res_images::kIconSizes));
  std::vector<std::pair<HMODULE, const char*>> icons;
  for (const char* name : res_images::kIcons) icons.push_back({library_, name});
  for (const char* name : res_images::kProgramIcons) icons.push_back({GetModuleHandleA(nullptr), name});
  for (const auto& [module, name] : icons) {
    SCOPED_TRACE(name);
    EXPECT_EQ(icon_sizes(module, name), wanted);
    for (int size : wanted) {
      auto icon = static_cast<HICON>(LoadImageA(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
      ASSERT_NE(icon, nullptr);
      QImage image;
      QPoint hotSpot;
      ASSERT_TRUE(win32::loaded_icon_image(icon, image, hotSpot));
      int opaque = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
      EXPECT_GT(opaque, size * size / 4) << size;
      DestroyIcon(icon);
    }
  }
}

// Code names images through resources/res_images.h; a literal name passed to a loader must at
// least be one the library or the program holds.
TEST_F(ResourceImagesTest, LiteralNamesInTheCodeExist) {
  const std::vector<std::regex> loaders = {
      std::regex(
          R"re(\b(LoadBitmapA|LoadCursorA|LoadIconA|LoadImageA|ImageList_LoadImageA)\s*\([^,()]*,\s*"([^"]+)")re"),
      std::regex(R"re(\b(tBitMap|tIcon|tMouseCursor|tBrush)\s*[({]\s*(?:tResID\s*[({]\s*)?"([^"]+)")re"),
  };
  std::vector<std::string> missing;
  HMODULE program = GetModuleHandleA(nullptr);
  auto exists = [&](const std::string& name) {
    for (HMODULE module : {library_, program})
      for (LPCSTR type : {RT_BITMAP, RT_GROUP_CURSOR, RT_GROUP_ICON})
        if (FindResourceA(module, name.c_str(), type)) return true;
    return false;
  };
  const fs::path root(DALVO_SOURCE_DIR);
  for (const char* folder :
       {"foundation", "gui", "dictionary", "model", "agents", "app", "programs", "services"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = file.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string text = read_file(file.path().string());
      for (const std::regex& loader : loaders)
        for (std::sregex_iterator it(text.begin(), text.end(), loader), end; it != end; ++it)
          if (!exists((*it)[2].str())) missing.push_back(file.path().string() + ": " + (*it)[2].str());
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
}

// The renderer checks its list against the names the code loads before it writes anything.
TEST(ImageRenderTest, ListsThatDoNotMatchTheCodeStopTheBuild) {
  const std::string original = read_file(std::string(DALVO_SOURCE_DIR) + "/resources/images/images.txt");
  ASSERT_FALSE(original.empty());
  struct tCase {
    const char* what;
    std::string from;  // a line of the list, changed to
    std::string to;
    const char* error;
  };
  const std::vector<tCase> cases = {
      {"a tree image left out",
       "bitmap T_SEQ size=16x16 key=magenta by=tDalvoView::BuildTreeImageList tree/sequence.svg\n", "",
       "bitmap T_SEQ is loaded by the code but not listed"},
      {"a strip short of an image", "  2 theme:document-save   Save\n", "",
       "strip APPTOOLFILE has 2 images, its buttons need 3"},
      {"a strip with one image too many", "  4 tool/line.svg              Add Line\n",
       "  4 tool/line.svg              Add Line\n  5 tool/line.svg again\n",
       "strip APPTOOLDRAWING has 6 images, its buttons need 5"},
      {"another key than the loader's", "bitmap MENU_CHECK size=16x16 key=white",
       "bitmap MENU_CHECK size=16x16 key=magenta", "keyed magenta, the code expects 16x16 keyed white"},
      {"another size than the loader's", "bitmap GRIPPER size=12x12", "bitmap GRIPPER size=16x16",
       "bitmap GRIPPER is 16x16 keyed magenta, the code expects 12x12 keyed magenta"},
      {"a cursor left out", "cursor NO_DROP hot=15,15 by=tDalvoTreeView(drag) cursor/no_drop.svg\n", "",
       "cursor NO_DROP is loaded by the code but not listed"},
      {"an image nobody loads", "icon ZOOMICON", "icon UNUSEDICON by=nobody icon/zoom.svg\nicon ZOOMICON",
       "UNUSEDICON is not named in resources/res_images.h"},
      {"images out of order", "  1 theme:document-open   Open", "  2 theme:document-open   Open",
       "image 2 out of order: expected image 1"},
      {"a name missing from the theme", "  0 theme:document-new    New", "  0 theme:no-such-icon    New",
       "has no icon 'no-such-icon'"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tTempFolder folder;
    std::string changed = original;
    const size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    changed.replace(at, c.from.size(), c.to);
    const std::string list = folder / "images.txt";
    write_file(list, changed);
    const std::string out = folder / "out";
    const std::string errors = folder / "errors.txt";
    const std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" +
                                std::string(IMAGE_RENDER) + "' '" + list + "' '" + ICON_THEME + "' '" + out +
                                "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = read_file(errors);
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
    EXPECT_NE(message.find(list + ":"), std::string::npos) << message;  // where it is
    EXPECT_FALSE(fs::exists(fs::path(out) / "library.txt"));            // no half a set of images
  }
}

// What a desktop is given: the entry names the program and its icon, and the build made that
// icon in the hicolor sizes, transparent around the tile.
TEST(DesktopEntryTest, NamesTheProgramAndItsIcon) {
  const std::string entry = read_file(std::string(DALVO_SOURCE_DIR) + "/resources/desktop/dalvo.desktop");
  ASSERT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  for (const char* line : {"\nType=Application\n", "\nName=Dalvo\n", "\nExec=dalvo\n", "\nIcon=dalvo\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  for (int size : res_images::kIconSizes) {
    SCOPED_TRACE(size);
    const QImage icon(QString("%1/hicolor/%2x%2/apps/dalvo.png").arg(DALVO_IMAGE_DIR).arg(size));
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
  }
}

}  // namespace

}  // namespace resource_images_test
