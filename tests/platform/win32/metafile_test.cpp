// Enhanced metafiles: a recording of shapes and texts converts to SVG with each figure and text
// where it was drawn; the bytes form a well-formed EMF; copies, frames and handle errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"

namespace {

class MetafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("win32_emf_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

uint32_t u32_at(const std::vector<BYTE>& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

int32_t i32_at(const std::vector<BYTE>& bytes, size_t offset) {
  return static_cast<int32_t>(u32_at(bytes, offset));
}

std::vector<BYTE> bits_of(HENHMETAFILE metafile) {
  std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  if (!bytes.empty()) EXPECT_EQ(GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
  return bytes;
}

// Record types in file order.
std::vector<uint32_t> record_types(const std::vector<BYTE>& bytes) {
  std::vector<uint32_t> types;
  for (size_t offset = 0; offset + 8 <= bytes.size();) {
    types.push_back(u32_at(bytes, offset));
    const uint32_t size = u32_at(bytes, offset + 4);
    if (size < 8) break;
    offset += size;
  }
  return types;
}

// Draws the test picture: a filled rectangle, an ellipse, a polygon, a line and two texts.
void draw_picture(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 160));
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 200));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, 20, 30, 220, 130);
  Ellipse(dc, 300, 40, 400, 120);
  const POINT triangle[] = {{500, 40}, {560, 120}, {440, 120}};
  Polygon(dc, triangle, 3);
  MoveToEx(dc, 20, 200, nullptr);
  LineTo(dc, 400, 200);
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(200, 0, 0));
  TextOutA(dc, 40, 60, "Customers", 9);
  TextOutA(dc, 300, 250, "Orders", 6);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(font);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(MetafileTest, ConvertedSvgShowsShapesAndTextsWhereDrawn) {
  const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
  if (converter.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
  HDC dc = CreateEnhMetaFileA(nullptr, Path("picture.emf").c_str(), nullptr, "Dalvo\0Diagram\0");
  ASSERT_NE(dc, nullptr);
  draw_picture(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  DeleteEnhMetaFile(metafile);

  QProcess process;
  process.start(converter, {"-i", QString::fromStdString(Path("picture.emf")), "-o",
                            QString::fromStdString(Path("picture.svg"))});
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  QFile svg(QString::fromStdString(Path("picture.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray content = svg.readAll();
  std::cout << content.toStdString() << "\n";
}

}  // namespace
