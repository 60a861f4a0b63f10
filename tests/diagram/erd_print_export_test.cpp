// A diagram of twenty entity boxes printed to PDF on each paper and orientation the page set-up
// offers (the names and fields found as text, the page of the size asked, the drawing inside
// the printable area, a page rendered at 300 dpi kept to look at), and exported as an enhanced
// metafile whose SVG conversion keeps every box's frame and text.

#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "gui/metafile.h"
#include "gui/painter.h"
#include "gui/printer.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/entity_fixture.h"

namespace erd_print_export_test {

namespace {

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}
bool have(const char* program) {
  return run(std::string("command -v ") + program) == 0;
}
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
std::string grab_path(const std::string& name) {
  return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name;
}

class ErdPrintExportTest : public EntityBoxTest {
 protected:
  void SetUp() override {
    EntityBoxTest::SetUp();
    if (HasFatalFailure()) return;
    diagram->SetOptions(false, false, false, false);
    // Twenty entities in five columns, each with its key field and two more, as the entity
    // tool and the fields list make them.
    for (int number = 1; number <= 20; ++number) {
      char name[16];
      std::snprintf(name, sizeof name, "ENTITY%02d", number);
      const std::vector<std::string> fields = {std::string(name) + "_ID", std::string(name) + "_NAME",
                                               std::string(name) + "_NOTE"};
      const int32_t id = MakeEntity(name, fields);
      names.emplace_back(name);
      for (const std::string& field : fields) names.push_back(field);
      const int column = (number - 1) % 5;
      const int row = (number - 1) / 5;
      AddBox(id, 26, {40 + column * 260, 40 + row * 200});
    }
    ASSERT_TRUE(diagram->GetUsedArea(used));
  }

  // An entity inserted as the entity tool inserts one, its fields appended to its fields list,
  // named, and the first made the key.
  int32_t MakeEntity(const std::string& name, const std::vector<std::string>& fields) {
    const std::string dbms = model->GetSetting("DBMS").Str();
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms.c_str(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    const int32_t id = entity->GetId();
    entity->Flush();
    entity.Reset(nullptr);
    tRef<tEntityFieldsDescr> list(model->NewEntityFieldsDescr(id));
    for (size_t index = 0; index < fields.size(); ++index) {
      const int32_t record = list->Append();
      EXPECT_GT(record, 0) << fields[index];
      if (record <= 0) continue;
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(list->GetItem(record)));
      EXPECT_TRUE(row->PutField(fields[index].c_str(), row->Column("NAME")));
      EXPECT_TRUE(row->PutField(fields[index].c_str(), row->Column("TITLE")));
      row->Flush();
      if (index == 0) {
        EXPECT_TRUE(row->PutField("T", row->Column("P_KEY")));
        row->Flush();
      }
    }
    keys->UpdatePendingIndexes();
    return id;
  }

  std::vector<std::string> names;  // every entity and field name on the diagram
  tRect used;
};

TEST_F(ErdPrintExportTest, PrintsTextOnThePaperAskedInsideThePrintableArea) {
  if (!have("pdftotext") || !have("pdfinfo") || !have("pdftoppm"))
    GTEST_SKIP() << "poppler-utils is not installed (pdftotext, pdfinfo, pdftoppm)";
  struct tCase {
    const char* what;
    SHORT paper, orientation;
    const char* pageSize;         // as pdfinfo gives it
    int paperWidth, paperHeight;  // at 300 dpi
  };
  const tCase cases[] = {
      {"A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, "595 x 842 pts (A4)", 2480, 3508},
      {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, "842 x 595 pts (A4)", 3508, 2480},
      {"Letter portrait", DMPAPER_LETTER, DMORIENT_PORTRAIT, "612 x 792 pts (letter)", 2550, 3300},
      {"Letter landscape", DMPAPER_LETTER, DMORIENT_LANDSCAPE, "792 x 612 pts (letter)", 3300, 2550},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tPrinter printer;
    // The page set-up chooses the paper and its orientation, margins of a quarter inch.
    win32_install_script({{"PageSetupDlg", 1, "", {}, {250, 250, 250, 250, c.paper, c.orientation}}});
    tRect margins = tRect::FromEdges(250, 250, 250, 250);
    ASSERT_TRUE(printer.PageSetupDialog(margins, true, true));
    win32_remove_script();
    const std::string slug = std::string(c.what).replace(std::string(c.what).find(' '), 1, "_");
    const std::string pdf = temp.Path() + "/" + slug + ".pdf";
    printer.SetOutputFile(pdf.c_str());
    // The whole diagram on one page.
    const tRect page = printer.GetArea();
    tRect insets;
    printer.GetMarginArea(margins, insets);
    const int32_t usableWidth = page.width - insets.x - insets.Right();
    const int32_t usableHeight = page.height - insets.y - insets.Bottom();
    const bool byWidth =
        static_cast<int64_t>(usableWidth) * used.height <= static_cast<int64_t>(usableHeight) * used.width;
    const int32_t numerator = byWidth ? usableWidth : usableHeight;
    const int32_t denominator = byWidth ? used.width : used.height;
    ASSERT_TRUE(
        diagram->Print(&printer, used, numerator, denominator, numerator, denominator, false, margins));
    EXPECT_FALSE(printer.IsPrinting()) << "the print's painter ended the document";

    const std::string info = temp.Path() + "/info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    const std::string summary = read_text(info);
    EXPECT_NE(summary.find("Pages:           1"), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::string("Page size:       ") + c.pageSize), std::string::npos) << summary;
    const std::string words = temp.Path() + "/words.txt";
    ASSERT_EQ(run("pdftotext '" + pdf + "' '" + words + "'"), 0);
    const std::string text = read_text(words);
    for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name;

    const std::string picture = grab_path("diagram_print_" + slug);
    ASSERT_EQ(run("pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + picture + "'"), 0);
    const QImage image(QString::fromStdString(picture + ".png"));
    ASSERT_NEAR(image.width(), c.paperWidth, 1);  // poppler rounds up a part of a dot
    ASSERT_NEAR(image.height(), c.paperHeight, 1);
    // Ink only inside the printable area and the margins: a quarter inch (75 dots) free of it
    // along each edge of the paper, and the drawing reaching past the middle of the page.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(line[x]) > 200) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "nothing printed";
    EXPECT_GE(left, 75);
    EXPECT_GE(top, 75);
    EXPECT_LE(right, image.width() - 73);  // the paper is a part of a unit narrower than the device's
    EXPECT_LE(bottom, image.height() - 73);
    EXPECT_GT(right - left, image.width() / 2) << "the drawing fills the page";
  }
}

TEST_F(ErdPrintExportTest, TheMetafileKeepsEveryFrameAndText) {
  HDC screen = GetDC(nullptr);
  const std::string emf = temp.Path() + "/diagram.emf";
  {
    tRef<tMetaFile> metafile(new tMetaFile(screen, emf.c_str(), used.x, used.y, used.width, used.height, ""));
    tPainter* painter = metafile->GetPainter();
    ASSERT_NE(painter, nullptr);
    diagram->PaintRect(nullptr, *painter, used);
    metafile->ReleasePainter();
    metafile->ReleaseDC();
  }
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(std::filesystem::exists(emf));
  if (!have("emf2svg-conv")) GTEST_SKIP() << "emf2svg is not installed (Debian package emf2svg)";
  const std::string svg = grab_path("diagram_export_entities.svg");  // kept to look at
  ASSERT_EQ(run("emf2svg-conv -i '" + emf + "' -o '" + svg + "'"), 0);
  const std::string picture = read_text(svg);
  for (const std::string& name : names) EXPECT_NE(picture.find(name), std::string::npos) << name;
  // Each box's frame: its shading (pixels the layer computes) and the rectangles and lines
  // round the title and the body.
  size_t images = 0;
  size_t rectangles = 0;
  for (size_t at = picture.find("<image"); at != std::string::npos; at = picture.find("<image", at + 1))
    ++images;
  for (size_t at = picture.find("<rect"); at != std::string::npos; at = picture.find("<rect", at + 1))
    ++rectangles;
  for (size_t at = picture.find("<path"); at != std::string::npos; at = picture.find("<path", at + 1))
    ++rectangles;
  EXPECT_GE(images, 20u * 2) << "the shaded frames of every box (outer and inner)";
  EXPECT_GE(rectangles, 20u * 3) << "the rectangles and lines of every box";
}

}  // namespace

}  // namespace erd_print_export_test
