/*
 * SetUp lets the entity fixture build its model, then swaps the view and diagram for a pair that
 * can supply pictures, and fills the sub-model list whose numbers and internal names the box
 * helpers index. Tests add rows and boxes, call ShowCanvas before they read pixels, and repaint
 * after a change. Elements can also make a round trip through files in the temp folder, as Written
 * returns the bytes that ReadInto takes. TearDown drops windows, menus and second documents before
 * the base teardown runs.
 */
#pragma once
// The fixture of the embedded-diagram and logical-view box tests: the entity fixture's model,
// styled main view, agent double and document, plus a sub-model list ("Orders" the current
// diagram, "Sales", "Archive"), three entities, logical views in the model's views table, the
// main view's row pictures, a canvas to draw on and grab, and byte records written and read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_logical_view.h"
#include "dictionary/core/sub_model.h"
#include "foundation/file.h"
#include "graphics/cad_perspective.h"
#include "graphics/cad_view.h"
#include "graphics/default_styles.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/entity_fixture.h"
#include "tests/support/model_rows.h"
#include "tests/support/test_paths.h"

// The styled main view with the row pictures loaded.
class tPicturedMainView : public tStyledMainView {
 public:
  explicit tPicturedMainView(const std::string& settingsFile) : tStyledMainView(settingsFile) {
    // The library is set before Load so that the pictures can be found in it. The result is kept
    // in a field because a constructor has no return value.
    libraryLoaded = tGUI::Get().SetResourceLibrary(test_resource_library());
    bitmaps.Load();
  }
  // Points at a member, so the pointer is good only while this view lives.
  const tDiagramBitmaps* GetDiagramBoxBitmaps() const override { return &bitmaps; }
  tDiagramBitmaps bitmaps;
  bool libraryLoaded = false;
};

class SummaryBoxTest : public EntityBoxTest {
 protected:
  // ShowCanvas passes the row count 2 along with this table; a row added here needs that count
  // changed too.
  static inline const ZoomLevel kZooms[] = {{50, 100, 50, 100}, {100, 100, 100, 100}};

  void SetUp() override {
    EntityBoxTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone; without this check
    // the code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The boxes ask the main view for their pictures: this one has them.
    diagram->Cleanup();
    // A diagram is given its view's styles, so the old diagram goes before the old view, and the
    // new view is made before the new diagram.
    diagram.Reset(nullptr);
    view.reset();
    pictured = new tPicturedMainView(temp / "dalvo.ini");
    // view owns the object from here on; pictured is a second, plain pointer to it and must not be
    // deleted.
    view.reset(pictured);
    ASSERT_TRUE(view->loaded);
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get(), "Orders"));
    diagram->SetOptions(false, false, false, false);
    customer = AddEntity("CUSTOMER", {{"TITLE", "Customer"}});
    orders = AddEntity("ORDERS", {{"TITLE", "Order"}});
    zebra = AddEntity("ZEBRA", {{"TITLE", ""}});
    // The list holds the agent (for the sub-model numbers); the teardown breaks the cycle.
    erdAgent->subModels.Reset(new tViewsDescr(tString((temp / "submodel.lst").c_str()), erdAgent.Get()));
    // Both lists grow in the same pass, so index 0 is Orders, 1 is Sales and 2 is Archive in each.
    // DiagramKey and AddDiagramBox rely on this order.
    for (const char* name : {"Orders", "Sales", "Archive"}) {
      tString internal;
      const int32_t position = erdAgent->subModels->AddSubmodel(tString(name), internal);
      internalNames.emplace_back(internal.Str());
      numbers.push_back(erdAgent->subModels->GetNumberAt(position));
    }
  }
  void TearDown() override {
    win32_remove_script();
    // Both are null when the test showed no canvas or has already hidden it. The child window goes
    // before its parent.
    if (canvas) canvas->Kill();
    if (frame) frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
    tErdDiagram::ReleaseMenu();
    tErdLogicalView::ReleaseMenu();
    if (erdAgent) {
      for (auto& [name, document] : erdAgent->open) document->Cleanup();
      for (auto& [name, document] : erdAgent->closed) document->Cleanup();
      erdAgent->open.clear();
      erdAgent->closed.clear();
      erdAgent->subModels.Reset(nullptr);
    }
    EntityBoxTest::TearDown();
  }

  // Diagram keys: 1 Orders, 2 Sales, 3 Archive.
  int32_t DiagramKey(int which) const { return tObjKey(tObjKey::kDiagram, numbers[which - 1]).GetValue(); }
  static int32_t EntityKey(int32_t id) { return tObjKey(tObjKey::kEntity, id).GetValue(); }
  static int32_t ViewKey(int32_t id) { return tObjKey(tObjKey::kView, id).GetValue(); }

  // A box for diagram 1, 2 or 3 on the current diagram.
  tErdDiagram* AddDiagramBox(int which, uint32_t flags, tLocation at = {100, 100}, tTestErd* on = nullptr) {
    // The local reference ends with this method, so the returned pointer is good only as long as
    // the document keeps the box. The argument counts from 1: 2 picks internalNames[1], Sales.
    tRef<tErdDiagram> box(
        new tErdDiagram(DiagramKey(which), tString(internalNames[which - 1].c_str()), at, flags, kNormal));
    EXPECT_TRUE((on != nullptr ? on : diagram.Get())->AddObject(box.Get(), false));
    return box.Get();
  }
  tErdLogicalView* AddViewBox(int32_t viewId, uint32_t mode, tLocation at = {100, 100}) {
    tRef<tErdLogicalView> box(new tErdLogicalView(ViewKey(viewId), at, mode, kNormal));
    EXPECT_TRUE(diagram->AddObject(box.Get(), false));
    return box.Get();
  }
  // A view row of the model's views table; its identifier.
  int32_t AddLogicalView(const std::string& name, int32_t entityId, const std::string& sql,
                         const char* autoSql = "T", const std::string& title = "",
                         const std::string& description = "") {
    // The new identifier also fills NUMBER, and it is returned so that AddViewBox and
    // AddViewColumn can refer to the row.
    const int32_t id = model->NewId(ID_ENTV);
    AddRow(model_rows::kVew, {{"IDENTIFIER", std::to_string(id)},
                              {"I_ENTITY", std::to_string(entityId)},
                              {"V_NAME", name},
                              {"TITLE", title},
                              {"NUMBER", std::to_string(id)},
                              {"AUTO_SQL", autoSql},
                              {"SQL", sql},
                              {"DESCRIPT", description}});
    return id;
  }
  int32_t AddViewColumn(int32_t viewId, const std::string& name, int32_t number, int32_t fieldId = 0,
                        int32_t otherColumnId = 0) {
    // The view is named by the identifier from AddLogicalView, not by the value ViewKey makes of
    // it.
    const int32_t id = model->NewId(ID_VFLD);
    AddRow(model_rows::kVel, {{"IDENTIFIER", std::to_string(id)},
                              {"I_VIEW", std::to_string(viewId)},
                              {"NAME", name},
                              {"NUMBER", std::to_string(number)},
                              {"I_FIELD", std::to_string(fieldId)},
                              {"I_VFIELD", std::to_string(otherColumnId)}});
    return id;
  }
  // A second diagram document of the model, named, with the current one's styles.
  tTestErd* NewDocument(const char* name) {
    // The caller must put the result in a counted reference, for example in the agent's open or
    // closed map, where TearDown cleans it up.
    auto* document = new tTestErd(erdAgent.Get(), view->styles.Get(), name);
    document->SetOptions(false, false, false, false);
    return document;
  }

  void ShowCanvas(int32_t zoom = 1) {
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 700, 460}));
    perspective->SetZoomTable(kZooms, 2, zoom);
    perspective->SetScrollSteps(30, 30, 30, 30);
    frame.Reset(new tView(tView::kCaption, {0, 0, 720, 500}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 700, 460}, frame.Get()));
    frame->Show();
    // Comes last because ShowIn builds the diagram window over a canvas that must already exist.
    diagram->ShowIn(canvas.Get());
  }
  // The document lets go of its diagram window first, while the canvas under it still exists. The
  // perspective stays until the next ShowCanvas replaces it.
  void HideCanvas() {
    diagram->ShowIn(nullptr);
    canvas->Kill();
    frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
  }
  void Repaint() {
    canvas->Invalidate(true);
    canvas->Update();
  }
  // Reads what is on the canvas now, so a change in the diagram needs Repaint first. For a point
  // outside the visible area GetPixel gives CLR_INVALID.
  COLORREF At(tLocation diagramPoint) {
    const tLocation window = canvas->DiagramToWindowPoint(diagramPoint);
    HDC dc = GetDC(canvas->GetHandle());
    const COLORREF colour = GetPixel(dc, window.x, window.y);
    ReleaseDC(canvas->GetHandle(), dc);
    return colour;
  }
  std::vector<COLORREF> Pixels() { return window_pixels(canvas->GetHandle(), canvas->GetSize()); }
  static std::string GrabPath(const std::string& name) {
    return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
  }
  // The first child with the role, null when none.
  static tGraphic* Piece(tPicture& box, uint32_t role) {
    pGraphic_tCollect* children = box.GetChildren();
    // Slots count from 1 up to and including Count(). The role is a bit mask, so with several bits
    // set a child that has one of them matches.
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* child = static_cast<tGraphic*>(*children->Slot(index));
      if ((child->flags & role) != 0) return child;
    }
    return nullptr;
  }
  // The element's record as written, and a record read back into an element.
  std::string Written(tErdObj& element) {
    const std::string path = temp / "written.bin";
    tFile file(path.c_str());
    EXPECT_TRUE(file.Create());
    EXPECT_TRUE(element.Write(file));
    // Closed before the bytes are read back, so that the whole record is in the file when
    // FileBytes opens it.
    file.Close();
    return FileBytes(path);
  }
  bool ReadInto(tErdObj& element, const std::string& record) {
    const std::string path = temp / "read.bin";
    {
      // The inner block ends the stream's life, which flushes and closes it before tFile opens the
      // same path.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    tFile file(path.c_str());
    EXPECT_TRUE(file.Open(tFile::kRead));
    // The element knows its document during Read but joins neither a layer nor the graph. The
    // result of Read is passed on, so a test can also expect a refusal.
    element.SetOwner(diagram.Get());
    return element.Read(file);
  }
  static std::string FileBytes(const std::string& path) {
    std::string bytes;
    // A file that cannot be opened gives an empty string, just as an empty file does. Otherwise
    // 5000 bytes arrive as 4096 and then 904, and a count of 0 ends the loop.
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
      std::fclose(in);
    }
    return bytes;
  }
  static std::vector<std::string> Texts(const std::vector<tString>& lines) { return texts(lines); }

  tPicturedMainView* pictured = nullptr;  // view's
  int32_t customer = 0, orders = 0, zebra = 0;
  std::vector<std::string> internalNames;
  std::vector<int32_t> numbers;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
};
