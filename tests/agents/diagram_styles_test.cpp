// Diagrams the model agent makes and opens draw with the main window's shared style table: the
// same picture as a document built on that table directly, and a change of a style reaches them
// at once. The pictures are grabbed and kept for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/sub_model.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "gui/font.h"
#include "gui/mdi.h"
#include "gui/pen.h"
#include "gui/text/res_module.h"
#include "platform/win32/message.h"
#include "platform/win32/test_seam.h"
#include "tests/agents/agent_window_fixture.h"
#include "tests/diagram/styled_main_view.h"
#include "tests/support/model_rows.h"

namespace diagram_styles_test {

namespace {

constexpr int32_t kKeysMode = 10;        // the display box's "Keys"
constexpr int32_t kEntityNameFont = 12;  // style entries of entity boxes
constexpr int32_t kKeyFieldPen = 4;

using agent_test::agent_grab_path;
using agent_test::pump_messages;

class DiagramStylesTest : public agent_test::tAgentWindowTest {
 protected:
  void TearDown() override {
    if (reference) {
      while (reference->GetWindowCount() > 0) reference->GetView()->Kill();
      reference->Cleanup();
      reference.Reset(nullptr);
    }
    tAgentWindowTest::TearDown();
  }

  // An entity as the entity tool makes one, with a key field and a plain field appended to its
  // fields and the key change made on the first.
  int32_t MakeEntity(const char* name, const char* keyField, const char* otherField) {
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), tString(name), tString(name), tString(), false, false));
    EXPECT_TRUE(model->InsertObject(entity.Get())) << name;
    const int32_t id = entity->GetId();
    tRef<tEntityFieldsDescr> fields(entity->NewFieldsDescr());
    for (const char* fieldName : {keyField, otherField}) {
      const int32_t record = fields->Append();
      EXPECT_GT(record, 0) << fieldName;
      if (record <= 0) continue;
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(fields->GetItem(record)));
      EXPECT_TRUE(row->PutField(fieldName, row->Column("NAME")));
      EXPECT_TRUE(row->PutField(fieldName, row->Column("TITLE")));
      row->Flush();
      if (fieldName == keyField) {
        EXPECT_TRUE(row->PutField("T", row->Column("P_KEY")));
        row->Flush();
      }
    }
    return id;
  }

  // "Sales" made through the agent with a box of each entity, shown in Keys mode and saved.
  tErd* MakeSalesDiagram() {
    tErd* diagram = agent->NewDiagram(tString("Sales"));
    EXPECT_NE(diagram, nullptr);
    if (diagram == nullptr) return nullptr;
    const int32_t customer = MakeEntity("CUSTOMER", "CUSTOMER_ID", "CUSTOMER_NAME");
    const int32_t orders = MakeEntity("ORDERS", "ORDER_ID", "ORDER_DATE");
    int32_t x = 4000;
    for (const int32_t entity : {customer, orders}) {
      tRef<tErdEntity> box(
          new tErdEntity(tObjKey(tObjKey::kEntity, entity).GetValue(), {x, 4000}, 0, kNormal));
      EXPECT_TRUE(diagram->AddObject(box.Get(), false));
      x += 200;
    }
    diagram->SetDisplayOption(1, kKeysMode);
    EXPECT_TRUE(diagram->SaveDisplay(agent->GetWorkFolder()));
    return diagram;
  }

  // A window of the diagram at a fixed place and size, scrolled to the boxes.
  tErdView* Show(tErd* diagram) {
    auto* window = new tErdView(diagram);
    window->SetArea(tRect{0, 0, 720, 480});
    window->Show();
    window->GetPerspective()->MoveTo({3900, 3900});
    pump_messages();
    window->GetCanvas()->Invalidate(true);
    window->GetCanvas()->Update();
    pump_messages();
    return window;
  }
  QImage Grab(tErdView* window, const std::string& name) {
    EXPECT_TRUE(win32_grab_window(window->GetCanvas()->GetHandle(), agent_grab_path(name).c_str()));
    return QImage(QString::fromStdString(agent_grab_path(name)));
  }
  // Pixels of two pictures of one size that differ.
  static int32_t Differences(const QImage& left, const QImage& right) {
    if (left.size() != right.size()) return -1;
    int32_t count = 0;
    for (int y = 0; y < left.height(); ++y)
      for (int x = 0; x < left.width(); ++x) count += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
    return count;
  }
  // Pixels that are neither the background of the picture's corner nor the grid's.
  static int32_t Drawn(const QImage& picture) {
    const QRgb background = picture.pixel(picture.width() - 2, picture.height() - 2);
    int32_t count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) != background ? 1 : 0;
    return count;
  }
  static int32_t Count(const QImage& picture, COLORREF colour) {
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int32_t count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        count += (picture.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return count;
  }

  tRef<tErd> reference;
};

TEST_F(DiagramStylesTest, NewAndOpenedDiagramsTakeTheSharedTableAndFollowItsChanges) {
  tErd* made = MakeSalesDiagram();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetStyleTable(), view->styles.Get()) << "a new diagram";
  EXPECT_GE(view->styles->GetUsers()->IndexOf(made), 1);
  // Closed and opened again through the agent.
  tRef<tErd> held(made);
  agent->DetachDiagram(made);
  made->Cleanup();
  tErd* opened = agent->OpenDiagram(tString("Sales"), tString());
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, made);
  EXPECT_EQ(opened->GetStyleTable(), view->styles.Get()) << "an opened diagram";
  EXPECT_EQ(opened->GetBoxFlags() & ~0x160, kKeysMode);

  // A new pen for key fields, as the Colors and Fonts dialog stores one, shows at once.
  tErdView* window = Show(opened);
  const QImage before = Grab(window, "agent_diagram_before_style_change");
  ASSERT_GT(Drawn(before), 500) << "the boxes are drawn";
  const COLORREF green = RGB(0, 0xC0, 0);
  ASSERT_EQ(Count(before, green), 0);
  tRef<tPen> pen(new tPen(green, PS_SOLID, 0));
  ASSERT_TRUE(view->styles->SetResource(kKeyFieldPen, pen.Get(), true, true));
  pump_messages();
  window->GetCanvas()->Update();
  const QImage after = Grab(window, "agent_diagram_after_style_change");
  EXPECT_GT(Count(after, green), 20) << "the key fields' pen changed on the diagram";
}

TEST_F(DiagramStylesTest, AnOpenedDiagramDrawsAsADocumentBuiltOnTheTable) {
  ASSERT_NE(MakeSalesDiagram(), nullptr);
  tErd* made = agent->FindDiagram(tString("Sales"));
  tRef<tErd> held(made);
  agent->DetachDiagram(made);
  made->Cleanup();
  tErd* opened = agent->OpenDiagram(tString("Sales"), tString());
  ASSERT_NE(opened, nullptr);
  tErdView* window = Show(opened);
  const QImage picture = Grab(window, "agent_diagram_keys");

  // The reference: the same display read into a document given the table directly.
  tViewsDescr* list = agent->GetViewsDescr();
  ASSERT_NE(list, nullptr);
  const tString internalName = list->GetInternalName(tString("Sales"));
  reference.Reset(new tErd(agent.Get(), tString("Sales"), internalName, view->styles.Get()));
  ASSERT_TRUE(reference->LoadDisplay(agent->GetWorkFolder(), internalName, tString()));
  tErdView* referenceWindow = Show(reference.Get());
  const QImage expected = Grab(referenceWindow, "reference_diagram_keys");

  ASSERT_FALSE(picture.isNull());
  ASSERT_GT(Drawn(expected), 500) << "the reference shows its boxes";
  EXPECT_GT(Count(picture, RGB(0, 0, 0x80)), 20) << "the key fields in the table's navy pen";
  EXPECT_EQ(Differences(picture, expected), 0) << "the agent's diagram draws with the shared styles";
}

// The exported metafile keeps the table's fonts and colours: the entity names in a font apart
// from the field texts', the key fields in navy.
TEST_F(DiagramStylesTest, TheExportedMetafileKeepsTheTablesFontsAndColours) {
  ASSERT_NE(MakeSalesDiagram(), nullptr);
  tErdView* window = Show(agent->FindDiagram(tString("Sales")));
  const std::string chosen = (temp / "sales.emf");
  win32_install_script({{"GetOpenFileName", 1, "", {chosen}, {1}}});
  window->ExportDisplay();
  win32_remove_script();
  ASSERT_TRUE(std::filesystem::exists(chosen));
  if (std::system("command -v emf2svg-conv > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "emf2svg is not installed";
  const std::string svg = std::string(AGENTS_GRAB_FOLDER) + "/agent_diagram_export.svg";  // kept to look at
  ASSERT_EQ(std::system(("emf2svg-conv -i '" + chosen + "' -o '" + svg + "'").c_str()), 0);
  std::ifstream file(svg);
  std::stringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::set<std::string> fonts;  // each text's family, size and weight
  for (size_t at = text.find("<text"); at != std::string::npos; at = text.find("<text", at + 1)) {
    const std::string element = text.substr(at, text.find('>', at) - at);
    const auto attribute = [&](const char* name) {
      const size_t start = element.find(name);
      if (start == std::string::npos) return std::string();
      const size_t open = element.find('"', start);
      return element.substr(open + 1, element.find('"', open + 1) - open - 1);
    };
    fonts.insert(attribute("font-family=") + "/" + attribute("font-size=") + "/" + attribute("font-weight="));
  }
  EXPECT_GE(fonts.size(), 2u) << "the entity names and the fields in fonts of their own: "
                              << text.substr(0, 600);
  EXPECT_NE(text.find("customer_id"), std::string::npos);
  EXPECT_NE(text.find("#000080"), std::string::npos) << "the key fields' navy";
}

}  // namespace

}  // namespace diagram_styles_test
