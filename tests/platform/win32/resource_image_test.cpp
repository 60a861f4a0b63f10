// Bitmaps, icons and cursors from a resource library: names and numbers, pixels and masks, the
// image nearest to a size, drawing, image lists, destruction, and the catalog compiler's checks
// of image files.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCursor>
#include <string>
#include <vector>

#include "platform/win32/resource_private.h"
#include "platform/win32/win_private.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"

using namespace win32;

namespace {

// The fixture's bitmap "COLOURS" (also numbered 301), 4 x 2.
const COLORREF kColours[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                                 {RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 0), RGB(0, 255, 255)}};

class ResourceImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(WIN32_IMAGE_FIXTURE);
    ASSERT_NE(module_, nullptr);
    dc_ = CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    DeleteDC(dc_);
    FreeLibrary(module_);
  }
  // A white memory bitmap selected into dc_.
  HBITMAP white_surface(int width, int height) {
    HBITMAP surface = CreateCompatibleBitmap(dc_, width, height);
    SelectObject(dc_, surface);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return surface;
  }
  HMODULE module_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(ResourceImageTest, BitmapsByNameAndNumber) {
  for (LPCSTR name : {"COLOURS", "colours", "#301", MAKEINTRESOURCEA(301)}) {
    HBITMAP bitmap = LoadBitmapA(module_, name);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc_, bitmap);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc_, x, y), kColours[y][x]) << x << "," << y;
    EXPECT_EQ(GetPixel(dc_, 4, 0), CLR_INVALID);
    SelectObject(dc_, previous);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadBitmapA(module_, "MISSING"), nullptr);
  EXPECT_EQ(LoadBitmapA(module_, "SMALL_ICON"), nullptr);  // an icon is no bitmap
  EXPECT_EQ(LoadBitmapA(nullptr, "COLOURS"), nullptr);     // the program holds no resources
  EXPECT_EQ(LoadBitmapA(module_, nullptr), nullptr);
  // LoadImageA stretches to the size asked for.
  auto stretched = static_cast<HBITMAP>(LoadImageA(module_, "COLOURS", IMAGE_BITMAP, 8, 4, LR_DEFAULTCOLOR));
  ASSERT_NE(stretched, nullptr);
  SelectObject(dc_, stretched);
  EXPECT_EQ(GetPixel(dc_, 7, 3), kColours[1][3]);
  EXPECT_EQ(GetPixel(dc_, 2, 0), kColours[0][1]);
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(stretched);
  EXPECT_EQ(LoadImageA(module_, "COLOURS", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(ResourceImageTest, IconsTakeTheNearestImage) {
  struct tCase {
    const char* name;
    int cx;
    UINT flags;
    int side;
    QRgb colour;
  };
  const std::vector<tCase> cases = {
      {"system size", 32, 0, 32, qRgb(0, 0, 255)},
      {"exact small", 16, 0, 16, qRgb(255, 0, 0)},
      {"larger one, shrunk", 24, 0, 24, qRgb(0, 0, 255)},
      {"own size: the first", 0, 0, 16, qRgb(255, 0, 0)},
      {"default size", 0, LR_DEFAULTSIZE, 32, qRgb(0, 0, 255)},
      {"smaller one, grown", 48, 0, 48, qRgb(0, 0, 255)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto icon = static_cast<HICON>(LoadImageA(module_, "SMALL_ICON", IMAGE_ICON, c.cx, c.cx, c.flags));
    ASSERT_NE(icon, nullptr);
    QImage image;
    QPoint hotSpot;
    ASSERT_TRUE(loaded_icon_image(icon, image, hotSpot));
    EXPECT_EQ(image.size(), QSize(c.side, c.side));
    EXPECT_EQ(image.pixel(c.side / 2, c.side / 2), 0xFF000000u | c.colour);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // the transparent corner
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
  }
  HICON icon = LoadIconA(module_, "SMALL_ICON");
  ASSERT_NE(icon, nullptr);
  // Drawn at its own size; the transparent corner leaves the surface as it was.
  white_surface(40, 40);
  EXPECT_TRUE(DrawIcon(dc_, 4, 4, icon));
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc_, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc_, 36, 36), RGB(255, 255, 255));
  EXPECT_TRUE(DestroyIcon(icon));
  // Standard icons and other handles.
  HICON standard = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_NE(standard, nullptr);
  EXPECT_FALSE(DrawIcon(dc_, 0, 0, standard));
  EXPECT_TRUE(DestroyIcon(standard));
  EXPECT_EQ(LoadIconA(module_, "COLOURS"), nullptr);
  EXPECT_EQ(LoadIconA(module_, MAKEINTRESOURCEA(302)), nullptr);  // that is a cursor
}

TEST_F(ResourceImageTest, CursorsKeepTheirHotSpot) {
  HCURSOR cursor = LoadCursorA(module_, MAKEINTRESOURCEA(302));
  ASSERT_NE(cursor, nullptr);
  QImage image;
  QPoint hotSpot;
  ASSERT_TRUE(loaded_icon_image(cursor, image, hotSpot));
  EXPECT_EQ(hotSpot, QPoint(5, 7));
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 200, 0));
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);  // masked by the AND bits
  // Set over a window, it becomes the window's shape.
  const HWND window = make_recording_window();
  SetCapture(window);
  SetCursor(cursor);
  const QCursor shown = find_window(window)->widget->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(5, 7));
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  ReleaseCapture();
  DestroyWindow(window);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(LoadCursorA(module_, "SMALL_ICON"), nullptr);  // an icon is no cursor
}

TEST_F(ResourceImageTest, ImageListsFromABitmapStrip) {
  struct tCase {
    const char* name;
    COLORREF mask;
    COLORREF drawnAt1x0;  // image 1's pixel (1, 0): the white one of the top row
  };
  const std::vector<tCase> cases = {{"white masked", RGB(255, 255, 255), RGB(0, 0, 0)},
                                    {"not masked", CLR_NONE, RGB(255, 255, 255)}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    HIMAGELIST list =
        ImageList_LoadImageA(module_, "COLOURS", 0, 0, c.mask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);  // images as wide as the strip is high
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(list, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    HBITMAP surface = CreateCompatibleBitmap(dc_, 4, 4);  // black
    HGDIOBJ previous = SelectObject(dc_, surface);
    EXPECT_TRUE(ImageList_Draw(list, 1, dc_, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(dc_, 0, 0), kColours[0][2]);
    EXPECT_EQ(GetPixel(dc_, 1, 0), c.drawnAt1x0);
    EXPECT_EQ(GetPixel(dc_, 1, 1), kColours[1][3]);
    SelectObject(dc_, previous);
    DeleteObject(surface);
    ImageList_Destroy(list);
  }
  EXPECT_EQ(ImageList_LoadImageA(module_, "MISSING", 0, 0, CLR_NONE, IMAGE_BITMAP, 0), nullptr);
  EXPECT_EQ(ImageList_LoadImageA(module_, "SMALL_ICON", 0, 0, CLR_NONE, IMAGE_ICON, 0), nullptr);
}

// Runs the catalog compiler on one catalog; its exit status and what it wrote to stderr.
int compile_catalog(const std::string& catalog, const std::string& output, std::string& errors) {
  const std::string errorFile = output + ".err";
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    execl(CATALOG_COMPILE, CATALOG_COMPILE, output.c_str(), catalog.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  errors = read_file(errorFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CatalogImageTest, ImageFilesAreChecked) {
  tTempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  folder.Write("fake.bmp", "BZ not a bitmap at all, not at all, not at all, not at all, no");
  folder.Write("short.ico", std::string("\0\0\1\0\1\0", 6));
  // One entry whose image would lie past the end of the file.
  std::string outside("\0\0\1\0\1\0", 6);
  outside += std::string("\x10\x10\0\0\1\0\x20\0", 8) + std::string("\xFF\0\0\0\x16\0\0\0", 8);
  folder.Write("outside.ico", outside);
  folder.Write("good.ico",
               read_file(std::string(DALVO_SOURCE_DIR) + "/tests/platform/win32/fixtures/small.ico"));
  struct tCase {
    const char* line;
    const char* message;
  };
  const std::vector<tCase> cases = {
      {"bitmap \"A\" \"fake.bmp\"", "is not a BMP file"},
      {"bitmap \"A\" \"missing.bmp\"", "cannot open"},
      {"icon \"A\" \"short.ico\"", "is cut short"},
      {"icon \"A\" \"outside.ico\"", "lies outside the file"},
      {"cursor \"A\" \"good.ico\"", "is not a cursor (.cur) file"},
      {"icon \"#70000\" \"good.ico\"", "a numbered name"},
      {"icon \"A\" \"good.ico\"\nicon \"a\" \"good.ico\"", "is already defined"},
      {"icon \"\" \"good.ico\"", "resource name is empty"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.line);
    folder.Write("catalog.txt", std::string(c.line) + "\n");
    std::string errors;
    EXPECT_EQ(compile_catalog(folder / "catalog.txt", folder / "out.cpp", errors), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  folder.Write("catalog.txt", "icon \"#0012\" \"good.ico\"\nbitmap \"b\" \"" + std::string(DALVO_SOURCE_DIR) +
                                  "/tests/platform/win32/fixtures/colours.bmp\"\n");
  std::string errors;
  EXPECT_EQ(compile_catalog(folder / "catalog.txt", folder / "out.cpp", errors), 0) << errors;
  const std::string source = read_file(folder / "out.cpp");
  EXPECT_NE(source.find("{14u, \"#12\", kNamedData0"), std::string::npos);
  EXPECT_NE(source.find("{2u, \"B\", kNamedData1, 64u}"), std::string::npos);  // the file less its header
}

}  // namespace
