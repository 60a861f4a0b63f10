// Enhanced metafiles: a recording of shapes and texts converts to SVG with each figure and text
// where it was drawn; the bytes form a well-formed EMF; copies, frames and handle errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace metafile_test {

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
  if (!bytes.empty()) {
    EXPECT_EQ(GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data()), bytes.size());
  }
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

// Draws the test picture: a filled rectangle, an ellipse, a polygon, a line, two texts and a
// blitted bitmap.
void draw_picture(HDC dc) {
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 10);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 20, 10, WHITENESS);
  BitBlt(dc, 600, 40, 20, 10, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);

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

// One element of the converted SVG with its attributes and text.
struct tSvgElement {
  QString name;
  std::map<QString, QString> attributes;
  QString text;
  double Number(const char* attribute) const {
    auto found = attributes.find(attribute);
    return found == attributes.end() ? -1e9 : found->second.toDouble();
  }
};

std::vector<tSvgElement> svg_elements(const QByteArray& content) {
  std::vector<tSvgElement> elements;
  QXmlStreamReader reader(content);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    tSvgElement element;
    element.name = reader.name().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
      element.attributes[attribute.name().toString()] = attribute.value().toString();
    if (element.name == "text") element.text = reader.readElementText();
    elements.push_back(std::move(element));
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return elements;
}

TEST_F(MetafileTest, ConvertedSvgShowsShapesAndTextsWhereDrawn) {
  const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
  if (converter.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
  HDC dc = CreateEnhMetaFileA(nullptr, Path("picture.emf").c_str(), nullptr, "Dalvo\0Diagram\0");
  ASSERT_NE(dc, nullptr);
  draw_picture(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));

  QProcess process;
  process.start(converter, {"-i", QString::fromStdString(Path("picture.emf")), "-o",
                            QString::fromStdString(Path("picture.svg"))});
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  QFile svg(QString::fromStdString(Path("picture.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const std::vector<tSvgElement> elements = svg_elements(svg.readAll());

  const auto first = [&](const char* name, const std::function<bool(const tSvgElement&)>& match) {
    for (const tSvgElement& element : elements)
      if (element.name == name && match(element)) return &element;
    return static_cast<const tSvgElement*>(nullptr);
  };
  const auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };

  const tSvgElement* rect = first("rect", [&](const tSvgElement& e) { return near(e.Number("x"), 20); });
  ASSERT_NE(rect, nullptr) << "the rectangle";
  EXPECT_TRUE(near(rect->Number("y"), 30));
  EXPECT_TRUE(near(rect->Number("width"), 200));
  EXPECT_TRUE(near(rect->Number("height"), 100));
  EXPECT_EQ(rect->attributes.at("fill").toUpper(), "#FFFFC8");
  EXPECT_EQ(rect->attributes.at("stroke").toUpper(), "#0000A0");

  const tSvgElement* ellipse = first("ellipse", [](const tSvgElement&) { return true; });
  ASSERT_NE(ellipse, nullptr) << "the ellipse";
  EXPECT_TRUE(near(ellipse->Number("cx"), 350));
  EXPECT_TRUE(near(ellipse->Number("cy"), 80));
  EXPECT_TRUE(near(ellipse->Number("rx"), 50));
  EXPECT_TRUE(near(ellipse->Number("ry"), 40));

  const auto path_with = [&](const char* start) {
    return first("path", [&](const tSvgElement& e) { return e.attributes.at("d").startsWith(start); });
  };
  const tSvgElement* triangle = path_with("M 500.0000,40.0000 L 560.0000,120.0000 L 440.0000,120.0000");
  ASSERT_NE(triangle, nullptr) << "the polygon";
  EXPECT_EQ(triangle->attributes.at("fill").toUpper(), "#FFFFC8");
  const tSvgElement* line = path_with("M 20.0000,200.0000 L 400.0000,200.0000");
  ASSERT_NE(line, nullptr) << "the line";
  EXPECT_EQ(line->attributes.at("fill"), "none");

  const tSvgElement* image = first("image", [](const tSvgElement&) { return true; });
  ASSERT_NE(image, nullptr) << "the bitmap";
  EXPECT_TRUE(near(image->Number("x"), 600));
  EXPECT_TRUE(near(image->Number("y"), 40));
  EXPECT_TRUE(near(image->Number("width"), 20));
  EXPECT_TRUE(near(image->Number("height"), 10));

  struct tText {
    const char* text;
    double x, baselineMin, baselineMax;
  };
  const tText texts[] = {{"Customers", 40, 60, 80}, {"Orders", 300, 250, 270}};
  for (const tText& expected : texts) {
    const tSvgElement* text = first("text", [&](const tSvgElement& e) { return e.text == expected.text; });
    ASSERT_NE(text, nullptr) << expected.text;
    EXPECT_TRUE(near(text->Number("x"), expected.x)) << expected.text;
    EXPECT_GT(text->Number("y"), expected.baselineMin) << expected.text;
    EXPECT_LT(text->Number("y"), expected.baselineMax) << expected.text;
    EXPECT_EQ(text->attributes.at("fill").toUpper(), "#C80000");
    EXPECT_EQ(text->attributes.at("font-weight"), "700");
    EXPECT_TRUE(near(text->Number("font-size"), 20));
  }
}

TEST_F(MetafileTest, BitsFormAWellFormedEmfAndCopiesKeepThem) {
  const RECT frame{0, 0, 5000, 2500};  // 50 x 25 mm
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "Dalvo\0Diagram\0");
  ASSERT_NE(dc, nullptr);
  draw_picture(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  EXPECT_FALSE(DeleteDC(dc)) << "closing deletes the recording context";

  const std::vector<BYTE> bytes = bits_of(metafile);
  ASSERT_GT(bytes.size(), 88u);
  EXPECT_EQ(u32_at(bytes, 0), 1u) << "header record";
  EXPECT_EQ(u32_at(bytes, 40), 0x464D4520u) << "signature";
  EXPECT_EQ(u32_at(bytes, 48), bytes.size()) << "file size in the header";
  const std::vector<uint32_t> types = record_types(bytes);
  EXPECT_EQ(u32_at(bytes, 52), types.size()) << "record count in the header";
  EXPECT_EQ(types.back(), 14u) << "ends with EOF";
  // Frame as given; bounds around the drawing (the bitmap ends at x 620, the text below y 250).
  EXPECT_EQ(i32_at(bytes, 24), 0);
  EXPECT_EQ(i32_at(bytes, 32), 5000);
  EXPECT_EQ(i32_at(bytes, 36), 2500);
  EXPECT_LE(i32_at(bytes, 8), 20);
  EXPECT_GE(i32_at(bytes, 16), 619);
  EXPECT_GE(i32_at(bytes, 20), 265);
  // The pen of draw_picture: solid, 2 units wide, dark blue.
  size_t offset = 0;
  for (uint32_t type : types) {
    if (type == 38) break;  // CREATEPEN
    offset += u32_at(bytes, offset + 4);
  }
  ASSERT_LT(offset, bytes.size());
  EXPECT_EQ(u32_at(bytes, offset + 12), 0u);
  EXPECT_EQ(i32_at(bytes, offset + 16), 2);
  EXPECT_EQ(u32_at(bytes, offset + 24), static_cast<uint32_t>(RGB(0, 0, 160)));

  std::vector<BYTE> small(bytes.size() - 1);
  EXPECT_EQ(GetEnhMetaFileBits(metafile, static_cast<UINT>(small.size()), small.data()), 0u);

  const std::string copyPath = Path("copy.emf");
  HENHMETAFILE copy = CopyEnhMetaFileA(metafile, copyPath.c_str());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(bits_of(copy), bytes);
  QFile file(QString::fromStdString(copyPath));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_EQ(std::vector<BYTE>(written.begin(), written.end()), bytes);

  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(DeleteEnhMetaFile(metafile));
  EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), 0u);
  EXPECT_EQ(CopyEnhMetaFileA(metafile, nullptr), nullptr);
  EXPECT_TRUE(DeleteEnhMetaFile(copy));
}

uint16_t u16_at(const std::vector<BYTE>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

TEST_F(MetafileTest, WindowsMetafileBitsCarryTheSameFigures) {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  draw_picture(dc);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  ASSERT_NE(metafile, nullptr);
  const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr);
  ASSERT_GT(size, 18u);
  std::vector<BYTE> small(size - 1);
  EXPECT_EQ(GetWinMetaFileBits(metafile, size - 1, small.data(), MM_ANISOTROPIC, nullptr), 0u);
  std::vector<BYTE> wmf(size);
  ASSERT_EQ(GetWinMetaFileBits(metafile, size, wmf.data(), MM_ANISOTROPIC, nullptr), size);
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr), 0u) << "deleted";

  EXPECT_EQ(u16_at(wmf, 2), 9) << "header words";
  EXPECT_EQ(u16_at(wmf, 4), 0x0300);
  EXPECT_EQ(u16_at(wmf, 6) + (u16_at(wmf, 8) << 16), size / 2) << "file size in words";
  EXPECT_GE(u16_at(wmf, 10), 3) << "pen, brush and font at once";
  // Records by function, with their parameter words.
  std::multimap<uint16_t, std::vector<uint16_t>> records;
  size_t offset = 18;
  uint16_t last = 0xFFFF;
  while (offset + 6 <= wmf.size()) {
    const uint32_t words = u16_at(wmf, offset) + (static_cast<uint32_t>(u16_at(wmf, offset + 2)) << 16);
    ASSERT_GE(words, 3u);
    ASSERT_LE(offset + 2 * words, wmf.size());
    last = u16_at(wmf, offset + 4);
    std::vector<uint16_t> parameters;
    for (size_t i = 3; i < words; ++i) parameters.push_back(u16_at(wmf, offset + 2 * i));
    records.emplace(last, parameters);
    offset += 2 * words;
  }
  EXPECT_EQ(offset, wmf.size());
  EXPECT_EQ(last, 0) << "ends with EOF";
  ASSERT_EQ(records.count(0x0103), 1u);
  EXPECT_EQ(records.find(0x0103)->second.at(0), MM_ANISOTROPIC);
  ASSERT_EQ(records.count(0x041B), 1u);
  EXPECT_EQ(records.find(0x041B)->second, (std::vector<uint16_t>{130, 220, 30, 20})) << "the rectangle";
  ASSERT_EQ(records.count(0x0418), 1u);
  EXPECT_EQ(records.find(0x0418)->second, (std::vector<uint16_t>{120, 400, 40, 300})) << "the ellipse";
  EXPECT_EQ(records.count(0x0324) + records.count(0x0538), 1u) << "the polygon";
  EXPECT_EQ(records.count(0x0F43), 1u) << "the bitmap";
  std::vector<std::string> texts;
  for (auto [it, end] = records.equal_range(0x0A32); it != end; ++it) {
    const std::vector<uint16_t>& p = it->second;
    std::string text;
    for (size_t i = 0; i < p.at(2); ++i) text += static_cast<char>((p.at(4 + i / 2) >> (8 * (i % 2))) & 0xFF);
    texts.push_back(text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Customers", "Orders"}));
}

TEST_F(MetafileTest, FailuresGiveNoHandle) {
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CloseEnhMetaFile(memory), nullptr) << "not a recording";
  DeleteDC(memory);
  HDC dc = CreateEnhMetaFileA(nullptr, Path("missing/folder/x.emf").c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  Rectangle(dc, 0, 0, 10, 10);
  EXPECT_EQ(CloseEnhMetaFile(dc), nullptr) << "the file cannot be written";
}

// Drawing calls that make their pixels themselves (gradients, single pixels) reach the recording
// as well as the raster: each one a record of its own.
TEST_F(MetafileTest, GradientsAndPixelsReachTheRecording) {
  struct tCase {
    const char* what;
    std::function<void(HDC)> draw;
    uint32_t record;  // the EMF record type the drawing must add
  };
  const auto gradient = [](ULONG_PTR mode) {
    return [mode](HDC dc) {
      TRIVERTEX corners[2] = {{10, 10, 0xFF00, 0, 0, 0}, {110, 60, 0, 0, 0xFF00, 0}};
      GRADIENT_RECT mesh{0, 1};
      EXPECT_TRUE(GradientFill(dc, corners, 2, &mesh, 1, mode));
    };
  };
  const tCase cases[] = {
      {"a horizontal gradient", gradient(GRADIENT_FILL_RECT_H), 81},  // EMR_STRETCHDIBITS
      {"a vertical gradient", gradient(GRADIENT_FILL_RECT_V), 81},
      {"a shaded triangle",
       [](HDC dc) {
         TRIVERTEX corners[3] = {
             {10, 10, 0xFF00, 0, 0, 0}, {90, 10, 0, 0xFF00, 0, 0}, {50, 70, 0, 0, 0xFF00, 0}};
         GRADIENT_TRIANGLE mesh{0, 1, 2};
         EXPECT_TRUE(GradientFill(dc, corners, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE));
       },
       81},
      {"a pixel", [](HDC dc) { EXPECT_NE(SetPixel(dc, 5, 5, RGB(255, 0, 0)), CLR_INVALID); },
       43},  // EMR_RECTANGLE
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    c.draw(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    const std::vector<uint32_t> types = record_types(bits_of(metafile));
    EXPECT_NE(std::find(types.begin(), types.end(), c.record), types.end());
    DeleteEnhMetaFile(metafile);
  }
}

TEST_F(MetafileTest, AFullDiskFailsTheExportAndKeepsWhatStoodUnderTheName) {
  struct tCase {
    const char* what;
    const char* earlier;  // null: nothing under the name before
  };
  const tCase cases[] = {{"a new name", nullptr}, {"over an earlier picture", "an earlier picture"}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    const tFullDisk disk(Path("disk"), 256 * 1024);
    if (!disk.Mounted()) {
      GTEST_SKIP() << disk.Why();
    }
    const std::string file = disk.Path("diagram.emf");
    if (c.earlier != nullptr) std::ofstream(file, std::ios::binary) << c.earlier;
    ASSERT_TRUE(disk.Fill());
    HDC dc = CreateEnhMetaFileA(nullptr, file.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    for (int box = 0; box < 200; ++box) Rectangle(dc, box, box, box + 40, box + 30);
    EXPECT_EQ(CloseEnhMetaFile(dc), nullptr) << "a picture that could not be written is no success";
    if (c.earlier == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(file));
    } else {
      EXPECT_EQ(read_file(file), c.earlier);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Path("")))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = c.earlier == nullptr
                                                  ? std::vector<std::string>{".filler"}
                                                  : std::vector<std::string>{".filler", "diagram.emf"};
    EXPECT_EQ(names, expected) << "no temporary file is left behind";
  }
}

}  // namespace

}  // namespace metafile_test
