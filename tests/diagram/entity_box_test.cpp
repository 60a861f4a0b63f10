// Entity boxes on a canvas: the layout's pieces in each mode and size, the colour scheme, drawing
// at 100 % and 50 % (grabbed to PNG), moving with XOR outlines, resizing, the menu with its
// selection question, and the menu's object held while its command runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/elements/erd_entity.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "graphics/cad_perspective.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "graphics/rectangle.h"
#include "graphics/vert_colors.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/menu.h"
#include "gui/view.h"
#include "platform/win32/test_seam.h"
#include "tests/diagram/entity_fixture.h"
#include "tests/diagram/test_relation.h"

namespace entity_box_test {

namespace {

const ZoomLevel kZooms[] = {{50, 100, 50, 100}, {100, 100, 100, 100}};

std::string grab_path(const std::string& name) {
  return std::string(DIAGRAM_GRAB_FOLDER) + "/" + name + ".png";
}

class EntityCanvasTest : public EntityBoxTest {
 protected:
  void SetUp() override {
    EntityBoxTest::SetUp();
    if (HasFatalFailure()) return;
    customer = AddKeyedEntity("CUSTOMER", {"Id"}, {{"TITLE", "Customer"}});
    AddField(customer, "NAME", false, {{"TITLE", "Name"}, {"NULL", "T"}});
    AddField(customer, "CITY", false, {{"TITLE", "City"}, {"NULL", "F"}});
    noKeys = AddEntity("NOTE", {{"TITLE", "Note"}});
    AddField(noKeys, "TEXT", false, {{"TITLE", "Text"}});
    diagram->SetOptions(false, false, false, false);
  }
  void TearDown() override {
    win32_remove_script();
    if (canvas) canvas->Kill();
    if (frame) frame->Kill();
    EntityBoxTest::TearDown();
  }
  void ShowCanvas(int32_t zoom = 1) {
    perspective.Reset(new tCadPerspective({0, 0, 8000, 8000}, {0, 0, 500, 400}));
    perspective->SetZoomTable(kZooms, 2, zoom);
    perspective->SetScrollSteps(30, 30, 30, 30);
    frame.Reset(new tView(tView::kCaption, {0, 0, 520, 440}, nullptr));
    canvas.Reset(new tCadView(diagram.Get(), perspective.Get(), {0, 0, 500, 400}, frame.Get()));
    frame->Show();
    diagram->ShowIn(canvas.Get());
  }
  void Repaint() {
    canvas->Invalidate(true);
    canvas->Update();
  }
  COLORREF At(tLocation diagramPoint) {
    const tLocation window = canvas->DiagramToWindowPoint(diagramPoint);
    HDC dc = GetDC(canvas->GetHandle());
    const COLORREF colour = GetPixel(dc, window.x, window.y);
    ReleaseDC(canvas->GetHandle(), dc);
    return colour;
  }
  std::vector<COLORREF> Pixels() { return window_pixels(canvas->GetHandle(), canvas->GetSize()); }
  // The first child with the tag, null when none.
  static tGraphic* Piece(tErdEntity& box, uint32_t tag) {
    pGraphic_tCollect* children = box.GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* child = static_cast<tGraphic*>(*children->Slot(index));
      if ((child->flags & tag) != 0) return child;
    }
    return nullptr;
  }
  static tRect RectOf(tGraphic* piece) { return static_cast<tRectangle*>(piece)->GetRect(); }
  tFont* Font(int32_t index) { return dynamic_cast<tFont*>(view->styles->GetResource(index)); }
  int32_t Step(int32_t fontIndex) { return Font(fontIndex)->GetCharSize().height + 3; }

  int32_t customer = 0;
  int32_t noKeys = 0;
  tRef<tCadPerspective> perspective;
  tRef<tView> frame;
  tRef<tCadView> canvas;
};

TEST_F(EntityCanvasTest, NameOnlyIsTheNameInsideOneOuterRectangle) {
  tErdEntity* box = AddBox(customer, 2);
  tGraphic* outer = Piece(*box, tErdEntity::kOuterTag);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Piece(*box, tErdEntity::kTitleTag), nullptr);
  EXPECT_EQ(Piece(*box, tErdEntity::kBodyTag), nullptr);
  ASSERT_EQ(box->GetCount(), 2);
  auto* name = dynamic_cast<tLabel*>(static_cast<tGraphic*>(*box->GetChildren()->Slot(2)));
  ASSERT_NE(name, nullptr);
  const tArea extent = Font(12)->GetTextExtent(tString("Customer"));
  EXPECT_EQ(name->GetSize(), extent);
  // Centred on (0, 0), the outer rectangle 3 wider on every side, the box's corner at its place.
  const tRect label = name->GetBox();
  EXPECT_EQ(RectOf(outer), (tRect{label.x - 3, label.y - 3, label.width + 6, label.height + 6}));
  EXPECT_EQ(box->GetBox().x, 100);
  EXPECT_EQ(box->GetBox().y, 100);
  EXPECT_EQ(box->GetMinSize(), (tArea{extent.width + 10, extent.height + 12}));
}

TEST_F(EntityCanvasTest, FieldModePiecesStackFromTheMeasuredLines) {
  struct Case {
    const char* what;
    int32_t entity;
    int32_t keyLines;
  };
  int32_t keyAreaHeights[2] = {};
  int i = 0;
  for (const Case& test : std::vector<Case>{{"with a key line", 0, 1}, {"without key lines", 1, 0}}) {
    SCOPED_TRACE(test.what);
    tErdEntity* box = AddBox(test.entity == 0 ? customer : noKeys, 26);
    tGraphic* keyArea = Piece(*box, tErdEntity::kKeyAreaTag);
    tGraphic* body = Piece(*box, tErdEntity::kBodyTag);
    auto* separator = static_cast<tLine*>(Piece(*box, tErdEntity::kSeparatorTag));
    ASSERT_TRUE(keyArea && body && separator && Piece(*box, tErdEntity::kTitleTag) &&
                Piece(*box, tErdEntity::kLowerOuterTag));
    // Key lines from y 0, the separator 5 below them, the body from the separator down.
    const int32_t separatorY = test.keyLines * Step(13) + 5;
    EXPECT_EQ(separator->GetFirst().y, separatorY);
    EXPECT_EQ(RectOf(keyArea).y + RectOf(keyArea).height, separatorY);
    EXPECT_EQ(RectOf(body).y, separatorY);
    EXPECT_EQ(static_cast<tRectangle*>(keyArea)->IsFilled(), true);
    keyAreaHeights[i++] = RectOf(keyArea).height;
  }
  // Without key lines the key area is 10 higher at the top (less the missing line).
  EXPECT_EQ(keyAreaHeights[1] - (keyAreaHeights[0] - Step(13)), 10);
}

TEST_F(EntityCanvasTest, UserSizeCutsLinesWithACornerMark) {
  tErdEntity* box = AddBox(customer, 26);
  const tArea minimum = box->GetMinSize();
  struct Case {
    const char* what;
    tArea stored;
    bool truncated;
  };
  const std::vector<Case> cases = {
      {"too small for its lines", {minimum.width + 20, 70}, true},
      {"grown", {300, 400}, false},
      {"below the minimum", {5, 5}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    box->SetStoredUserSize(test.stored);
    box->AddFlags(tErdEntity::kFixedSizeFlag);
    box->Relayout();
    EXPECT_EQ(box->IsTruncated(), test.truncated);
    EXPECT_EQ(Piece(*box, tErdEntity::kCornerTag) != nullptr,
              test.truncated && box->GetUserSize().height > 40);
    EXPECT_EQ(box->GetStoredUserSize(), test.stored);  // the stored size is never raised
    EXPECT_GE(box->GetUserSize().width, minimum.width);
    EXPECT_GE(box->GetUserSize().height, minimum.height);
    EXPECT_EQ(RectOf(Piece(*box, tErdEntity::kOuterTag)).width, box->GetUserSize().width - 4);
    box->RemoveFlags(tErdEntity::kFixedSizeFlag);
  }
}

TEST_F(EntityCanvasTest, TheFillChoosesTheColourScheme) {
  tErdEntity* box = AddBox(customer, 26);
  tVertColors* first = view->GetVertColors(1);
  ASSERT_NE(first, nullptr);
  // An own fill of a scheme's colour takes that scheme.
  tRef<tBrush> schemeFill(new tBrush(first->GetBaseColor(), 0));
  box->SetStyle(8, schemeFill.Get(), false);
  EXPECT_EQ(box->GetPaletteEntry(), first);
  // A colour of no scheme and no key: the fourth scheme, and the own fill goes.
  tRef<tBrush> odd(new tBrush(RGB(0x12, 0x34, 0x56), 0));
  box->SetStyle(8, odd.Get(), false);
  EXPECT_EQ(box->GetPaletteEntry(), view->GetVertColors(4));
  EXPECT_EQ(box->GetOwnStyle(8), nullptr);
  // An attached entity takes its scheme from style 32, whatever its own fill.
  Put(kSlotEntities, customer, "ATTACHED", "T");
  box->SetStyle(8, schemeFill.Get(), false);
  auto* attachedFill = dynamic_cast<tBrush*>(view->styles->GetResource(32));
  ASSERT_NE(attachedFill, nullptr);
  tVertColors* attached = view->FindVertColors(attachedFill->GetColor());
  if (attached == nullptr) attached = view->FindVertColorsByKey(attachedFill->GetColor());
  EXPECT_EQ(box->GetPaletteEntry(), attached != nullptr ? attached : view->GetVertColors(4));
}

TEST_F(EntityCanvasTest, NotNullFieldsGoBoldOnRequest) {
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold);
    diagram->SetOptions(false, false, false, bold);
    tErdEntity* box = AddBox(customer, 26);
    std::vector<std::string> boldLines;
    pGraphic_tCollect* children = box->GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* label = dynamic_cast<tLabel*>(static_cast<tGraphic*>(*children->Slot(index)));
      if (label == nullptr || label->flags != tGraphic::kLabelTag) continue;
      if (!(label->GetText() == tStr("Name")) && !(label->GetText() == tStr("City")))
        continue;  // non-key lines
      auto* font = label->GetState().GetFont();
      if (font != nullptr && font->GetLogFont()->lfWeight >= FW_BOLD)
        boldLines.emplace_back(label->GetText().Str());
    }
    // The markers never show; only the not-null City goes bold.
    EXPECT_EQ(boldLines, bold ? std::vector<std::string>{"City"} : std::vector<std::string>{});
  }
}

// A key over an object-typed field migrates one foreign-key field per attribute of the key; each
// names its ancestor by the entity, the ancestor field and the attribute path by names, as the
// box draws it.
TEST_F(EntityCanvasTest, AForeignKeyOfAnObjectKeyNamesItsAttributePath) {
  // The type ADDRESS with the attributes CITY and ZIP, made as the type editor makes them.
  tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(model.Get(), false));
  const int32_t typeRecord = types->Append();
  ASSERT_GT(typeRecord, 0);
  tRef<tDescriptor> type(types->GetItem(typeRecord));
  ASSERT_TRUE(type->PutField(tStr("ADDRESS"), type->FindText("NAME")));
  type->Flush();
  const int32_t address = field_long(type.Get(), "IDENTIFIER");
  tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(address));
  ASSERT_TRUE(elements);
  std::vector<int32_t> attributes;
  for (const char* name : {"CITY", "ZIP"}) {
    const int32_t record = elements->Append();
    ASSERT_GT(record, 0) << name;
    tRef<tDescriptor> element(elements->GetItem(record));
    ASSERT_TRUE(element->PutField(tStr(name), element->FindText("NAME")));
    ASSERT_TRUE(element->PutField(tStr("90001"), element->FindText("I_TYPE")));
    element->Flush();
    attributes.push_back(field_long(element.Get(), "IDENTIFIER"));
  }
  const std::string city = std::to_string(attributes[0]) + "|";
  const std::string zip = std::to_string(attributes[1]) + "|";
  // SITE keyed by its address (both attributes), and a LOT that belongs to a site.
  const int32_t site = AddEntity("SITE", {{"TITLE", "Site"}});
  AddField(site, "ADDR", true,
           {{"TITLE", "Address"},
            {"IS_OBJECT", "T"},
            {"I_DOMAIN", std::to_string(address)},
            {"PK_O_ATTR", city + "/" + zip + "/"}});
  tRef<tEntityDescr> siteEntity(new_entity_by_id(model.Get(), site));
  ASSERT_TRUE(siteEntity->RebuildPrimaryIndex());
  keys->UpdatePendingIndexes();
  const int32_t lot = AddKeyedEntity("LOT", {"LOT_NO"}, {{"TITLE", "Lot"}});
  ASSERT_NE(Relate(site, lot, '1'), 0);
  ASSERT_EQ(FieldsOf(lot), (std::vector<std::string>{"LOT_NO*", "CITY", "ZIP"}))
      << "one field for each attribute of the key";

  struct tCase {
    const char* what;
    uint32_t flags;
    std::vector<std::string> nonKeys;
  };
  const std::vector<tCase> cases = {
      {"logical", 10 | 0x40, {"~CITY [Site.Address.CITY]", "~ZIP [Site.Address.ZIP]"}},
      {"physical", 10 | 0x60, {"~CITY:TEXT(0) [SITE.ADDR.CITY]", "~ZIP:TEXT(0) [SITE.ADDR.ZIP]"}},
      {"without ancestors", 10, {"~CITY", "~ZIP"}},
  };
  ShowCanvas();
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    tErdEntity* box = AddBox(lot, test.flags, {40, 40 + static_cast<int32_t>(&test - cases.data()) * 110});
    std::vector<std::string> lines = texts(box->GetNonKeyLines());
    EXPECT_EQ(lines, test.nonKeys);
    // The box draws the lines without their markers.
    std::vector<std::string> drawn;
    pGraphic_tCollect* children = box->GetChildren();
    for (int32_t index = 1; index <= children->Count(); ++index) {
      auto* label = dynamic_cast<tLabel*>(static_cast<tGraphic*>(*children->Slot(index)));
      if (label != nullptr && label->flags == tGraphic::kLabelTag) drawn.emplace_back(label->GetText().Str());
    }
    for (const std::string& line : test.nonKeys)
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), line.substr(1)), drawn.end()) << line;
  }
  Repaint();
  ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path("entity_box_object_foreign_key").c_str()));
}

TEST_F(EntityCanvasTest, BoxesDrawAtEachZoom) {
  diagram->SetOptions(false, false, true, false);
  for (const int32_t zoom : {1, 0}) {
    SCOPED_TRACE(zoom);
    ShowCanvas(zoom);
    tErdEntity* fields = AddBox(customer, 26, {40, 40});
    tErdEntity* cut = AddBox(customer, 26 | tErdEntity::kFixedSizeFlag, {300, 40});
    cut->SetStoredUserSize({cut->GetMinSize().width + 30, 75});
    cut->Relayout();
    tErdEntity* named = AddBox(noKeys, 2, {40, 300});
    Repaint();
    const std::string name = zoom == 1 ? "entity_boxes_100" : "entity_boxes_50";
    ASSERT_TRUE(win32_grab_window(canvas->GetHandle(), grab_path(name).c_str()));
    tVertColors* scheme = fields->GetPaletteEntry();
    ASSERT_NE(scheme, nullptr);
    const tRect box = fields->GetBox();
    const tRect edges = fields->GetFrame();
    // Outer edges at the mapped device pixels: inside the top edge the gradient's light end,
    // just outside it the canvas.
    const COLORREF background = At({box.x + 10, box.y - 6});
    EXPECT_NE(At({edges.x + 10, edges.y + 1}), background);
    auto* separator = static_cast<tLine*>(Piece(*fields, tErdEntity::kSeparatorTag));
    const tLocation offset = fields->GetOffset();
    const int32_t separatorY = separator->GetFirst().y + offset.y;
    bool separatorRow = false;  // a 2-unit line lands on one device row at 50 %
    for (int32_t dy = -1; dy <= 1; ++dy)
      separatorRow =
          separatorRow || At({box.x + box.width / 2, separatorY + dy}) == tErdEntity::kSeparatorColour;
    EXPECT_TRUE(separatorRow);
    EXPECT_EQ(At({box.x + box.width - 12, separatorY - 3}), RGB(255, 255, 255));  // the white key area
    // The drop shadow below the box is darker than the canvas beside it.
    const tRect lower = RectOf(Piece(*fields, tErdEntity::kLowerOuterTag));
    const COLORREF shadow = At({box.x + box.width / 2, lower.y + lower.height + offset.y + 2});
    EXPECT_NE(shadow, background);
    EXPECT_EQ(At({box.x + box.width / 2, lower.y + lower.height + offset.y + 12}), background);
    if (zoom == 1) {
      // The corner mark of the truncated box in its scheme's base colour.
      ASSERT_TRUE(cut->IsTruncated());
      const tRect mark = Piece(*cut, tErdEntity::kCornerTag)->GetBox();
      const tLocation cutOffset = cut->GetOffset();
      EXPECT_EQ(At({mark.x + mark.width - 2 + cutOffset.x, mark.y + mark.height - 2 + cutOffset.y}),
                cut->GetPaletteEntry()->GetBaseColor());
    }
    (void)named;
    canvas->Kill();
    frame->Kill();
    canvas.Reset(nullptr);
    frame.Reset(nullptr);
    diagram->Cleanup();
    diagram.Reset(new tTestErd(erdAgent.Get(), view->styles.Get()));
    diagram->SetOptions(false, false, true, false);
  }
}

TEST_F(EntityCanvasTest, MovingDrawsXorOutlinesThatUndoThemselves) {
  ShowCanvas();
  tErdEntity* box = AddBox(customer, 26, {60, 60});
  tErdEntity* other = AddBox(noKeys, 26, {300, 200});
  tRef<tTestRelation> line(new tTestRelation(131073, box, other));
  diagram->AddObject(line.Get(), false);
  Repaint();
  const std::vector<COLORREF> before = Pixels();
  box->SetState(kMoving);
  EXPECT_EQ(line->GetObjectState(), kMoving);
  const int outlinesBefore = line->outlineDraws;
  box->OnDrag(canvas.Get(), {70, 70}, nullptr);  // first step: draws only
  EXPECT_EQ(line->outlineDraws - outlinesBefore, 1);
  const std::vector<COLORREF> firstStep = Pixels();
  EXPECT_NE(firstStep, before);
  box->OnDrag(canvas.Get(), {80, 75}, nullptr);  // erases, then draws
  EXPECT_EQ(line->outlineDraws - outlinesBefore, 3);
  EXPECT_EQ(box->GetPosition(), (tLocation{80, 75}));
  EXPECT_GT(line->reroutes, 0);  // the line followed
  // Drawing the outline once more takes it off: the screen is as before the drag.
  tPainter* painter = canvas->GetDiagramPainter();
  box->DrawMoveFeedback(*painter);
  line->DrawMoveFeedback(*painter);
  canvas->ReleaseDiagramPainter(painter);
  EXPECT_EQ(Pixels(), before);
  box->OnRelease(canvas.Get(), {80, 75}, nullptr);
  EXPECT_EQ(line->GetObjectState(), kNormal);
}

TEST_F(EntityCanvasTest, DraggingPastAnEdgeScrollsByAKeyStep) {
  ShowCanvas();
  struct Case {
    const char* what;
    tLocation boxAt;     // where the view starts showing the box
    tLocation moveTo;    // the drag's new position (diagram units)
    tLocation mouse;     // the mouse in window pixels
    tLocation scrolled;  // the view's move
  };
  const std::vector<Case> cases = {
      {"right edge, mouse past it", {800, 800}, {1180, 900}, {505, 100}, {30, 0}},
      {"left edge, mouse inside: no scroll", {800, 800}, {690, 900}, {20, 100}, {0, 0}},
      {"left edge, mouse past it", {800, 800}, {690, 900}, {-5, 100}, {-30, 0}},
      {"top edge", {800, 800}, {900, 690}, {100, -5}, {0, -30}},
      {"bottom edge", {800, 800}, {900, 1180}, {100, 405}, {0, 30}},
      {"diagonal", {800, 800}, {690, 690}, {-5, -5}, {-30, -30}},
      {"inside", {800, 800}, {900, 900}, {100, 100}, {0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    perspective->MoveTo({test.boxAt.x - 100, test.boxAt.y - 100});
    tErdEntity* box = AddBox(customer, 26, test.boxAt);
    const tRect before = canvas->GetViewRect();
    box->MoveTo(test.moveTo);
    tEvent event(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(test.mouse.x, test.mouse.y), canvas.Get());
    const bool scrolled = box->AutoScroll(canvas.Get(), test.moveTo, &event);
    const tRect after = canvas->GetViewRect();
    EXPECT_EQ(scrolled, test.scrolled.x != 0 || test.scrolled.y != 0);
    EXPECT_EQ((tLocation{after.x - before.x, after.y - before.y}), test.scrolled);
    // The box moves with the view.
    EXPECT_EQ(box->GetPosition(),
              (tLocation{test.moveTo.x + test.scrolled.x, test.moveTo.y + test.scrolled.y}));
    diagram->RemoveObject(box);
  }
}

TEST_F(EntityCanvasTest, LookCopiesGoOntoAnotherBox) {
  tErdEntity* source = AddBox(customer, 26 | tErdEntity::kFixedSizeFlag, {0, 0});
  tRef<tBrush> fill(new tBrush(view->GetVertColors(3)->GetBaseColor(), 0));
  source->SetStyle(8, fill.Get(), false);
  source->SetStoredUserSize({200, 150});
  source->SetOutgoingLinesColor(false);
  tRef<tEntityResources> look(source->CopyResources());
  ASSERT_NE(look->styles[8], nullptr);
  EXPECT_NE(look->styles[8], fill.Get());  // a copy, not the box's own object
  tErdEntity* target = AddBox(customer, 26, {300, 0});
  target->ApplyResources(look.Get());
  auto* copied = dynamic_cast<tBrush*>(target->GetOwnStyle(8));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetColor(), fill->GetColor());
  EXPECT_TRUE(target->HasFixedSize());
  EXPECT_EQ(target->GetStoredUserSize(), (tArea{200, 150}));
  EXPECT_FALSE(target->GetOutgoingLinesColor());
  EXPECT_EQ(target->GetPaletteEntry(), view->GetVertColors(3));
  target->ApplyResources(nullptr);  // nothing
  EXPECT_TRUE(target->HasFixedSize());
}

TEST_F(EntityCanvasTest, ResizeMakesTheSizeUsersAndResetGivesItBack) {
  ShowCanvas();
  tErdEntity* box = AddBox(customer, 26, {60, 60});
  const tRect automatic = box->GetBox();
  box->SetState(kSelected);
  box->SetActiveHandle(4);  // the bottom-right corner
  box->SetState(kSizing);
  box->TrackResize(canvas.Get(), {0, 0});
  ASSERT_NE(box->GetSizingBand(), nullptr);
  box->TrackResize(canvas.Get(), {automatic.x + automatic.width + 60, automatic.y + automatic.height + 40});
  box->EndResize(canvas.Get(), {}, nullptr);
  EXPECT_TRUE(box->HasFixedSize());
  EXPECT_EQ(box->GetObjectState(), kSelected);
  EXPECT_EQ(box->GetSizingBand(), nullptr);
  EXPECT_GT(box->GetStoredUserSize().width, automatic.width);
  // "&Reset" > "&Size": the size follows the lines again.
  tErdObj::SetMenuObject(box);
  box->ToggleFixedSizeForSelection(nullptr, 0);
  tErdObj::SetMenuObject(nullptr);
  EXPECT_FALSE(box->HasFixedSize());
  EXPECT_EQ(box->GetBox().width, automatic.width);
  EXPECT_EQ(box->GetBox().height, automatic.height);
}

TEST_F(EntityCanvasTest, ColourForTheSelectionAsksFirst) {
  const COLORREF chosen = view->GetVertColors(2)->GetBaseColor();
  struct Case {
    const char* what;
    bool menuBoxSelected;
    int32_t answer;  // the seam's answer to 32460; 0: no question expected
    int changed;     // placed whose fill became the chosen colour
  };
  const std::vector<Case> cases = {
      {"menu on a box outside the selection", false, 0, 1},
      {"Cancel", true, 2, 0},
      {"No", true, 7, 1},
      {"Yes", true, 6, 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    tErdEntity* placed[3] = {AddBox(customer, 26, {0, 0}), AddBox(customer, 26, {300, 0}),
                             AddBox(noKeys, 2, {0, 300})};
    diagram->AddToSelection(placed[1]);
    diagram->AddToSelection(placed[2]);
    if (test.menuBoxSelected) diagram->AddToSelection(placed[0]);
    view->boxes.clear();
    if (test.answer != 0) view->answers.push_back(test.answer);
    view->popupAnswers.push_back(chosen);
    tErdObj::SetMenuObject(placed[0]);
    placed[0]->OnMenuColor(nullptr, 8);
    tErdObj::SetMenuObject(nullptr);
    EXPECT_EQ(view->boxes, test.answer != 0 ? std::vector<std::string>{"Apply to all the selected Objects ?"}
                                            : std::vector<std::string>{});
    int changed = 0;
    for (tErdEntity* box : placed) {
      auto* fill = dynamic_cast<tBrush*>(box->GetOwnStyle(8));
      changed += fill != nullptr && fill->GetColor() == chosen ? 1 : 0;
    }
    EXPECT_EQ(changed, test.changed);
    for (tErdEntity* box : placed) diagram->RemoveObject(box);
    diagram->ClearSelectionList();
  }
}

TEST_F(EntityCanvasTest, SizeResetOnAMixedSelectionEndsAlike) {
  tErdEntity* placed[3] = {AddBox(customer, 26, {0, 0}), AddBox(customer, 26 | 0x400, {300, 0}),
                           AddBox(customer, 26, {0, 300})};
  for (tErdEntity* box : placed) diagram->AddToSelection(box);
  view->answers.push_back(6);
  tErdObj::SetMenuObject(placed[0]);
  placed[0]->ToggleFixedSizeForSelection(nullptr, 0);
  tErdObj::SetMenuObject(nullptr);
  for (tErdEntity* box : placed) EXPECT_TRUE(box->HasFixedSize());
  EXPECT_TRUE(diagram->IsModified());
}

TEST_F(EntityCanvasTest, FontCommandSplitsItsValue) {
  tErdEntity* box = AddBox(customer, 26);
  // 12 × 84 + 3: the font at 12 and a pen of the chosen colour at 3.
  win32_install_script({{"ChooseFont", 1, "", {"Liberation Serif"}, {140, 400, 0, 0, 0, 0x0000FF}}});
  tErdObj::SetMenuObject(box);
  box->OnMenuFont(nullptr, 12 * 84 + 3);
  tErdObj::SetMenuObject(nullptr);
  ASSERT_EQ(win32_exchanges().size(), 1u);
  auto* font = dynamic_cast<tFont*>(box->GetKeptStyle(12));
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetLogFont()->lfFaceName, "Liberation Serif");
  auto* pen = dynamic_cast<tPen*>(box->GetKeptStyle(3));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetColor(), 0x0000FFu);
  EXPECT_EQ(box->GetKeptStyle(11), nullptr);
  // Cancelled: nothing changes.
  win32_install_script({{"ChooseFont", 0, ""}});
  tErdObj::SetMenuObject(box);
  box->OnMenuFont(nullptr, 11 * 84 + 2);
  tErdObj::SetMenuObject(nullptr);
  EXPECT_EQ(box->GetKeptStyle(11), nullptr);
  EXPECT_EQ(box->GetKeptStyle(2), nullptr);
}

TEST_F(EntityCanvasTest, MenuChecksGreysAndIsBuiltAgainForAnotherSystem) {
  ShowCanvas();
  tErdEntity* box = AddBox(customer, 26);
  tPopUpMenu* menu = box->GetContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(tErdObj::MenuObject(), box);
  tPopUpMenu* again = box->GetContextMenu();
  EXPECT_EQ(again, menu);  // kept
  // The grey items of an attached entity; "H&ide / Display Relationships" without lines.
  Put(kSlotEntities, customer, "ATTACHED", "T");
  win32_install_script({{"TrackPopupMenu", 1, "", {"Copy", "Copy Entity"}},
                        {"TrackPopupMenu", 1, "", {"Hide / Display", "Hide / Display Relationships"}}});
  box->ShowContextMenu({10, 10});
  box->ShowContextMenu({10, 10});
  EXPECT_EQ(erdAgent->commands, std::vector<std::string>{});  // both grey: nothing ran
  Put(kSlotEntities, customer, "ATTACHED", "F");
  win32_install_script({{"TrackPopupMenu", 1, "", {"Copy", "Copy Entity"}}});
  box->ShowContextMenu({10, 10});
  EXPECT_EQ(erdAgent->commands, std::vector<std::string>{"CopyEntity " + std::to_string(box->GetKeyValue())});
  EXPECT_EQ(view->calls, std::vector<std::string>{});  // the selection copy does not run after it
  EXPECT_EQ(tErdObj::MenuObject(), nullptr);           // let go once the command returned
  // Another database system: a new menu.
  tRef<tPopUpMenu> old(box->GetContextMenu());
  EXPECT_EQ(old.Get(), menu);
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  ASSERT_TRUE(settings->PutField("MSSQL", settings->FindText("DBMS")));
  settings->Flush();
  EXPECT_NE(box->GetContextMenu(), old.Get());
  tErdObj::SetMenuObject(nullptr);
}

TEST_F(EntityCanvasTest, AHidingCommandLeavesNoFreedMenuObject) {
  ShowCanvas();
  tErdEntity* box = AddBox(customer, 26);  // held by the diagram alone
  const int32_t key = box->GetKeyValue();
  win32_install_script({{"TrackPopupMenu", 1, "", {"Hide / Display", "Hide Entity"}}});
  // The command takes the box off its diagram (its last holder) and goes on using it: the menu's
  // hold keeps it alive until the command has returned, then lets go (the sanitizer build
  // reports any use after that).
  box->ShowContextMenu({10, 10});
  EXPECT_EQ(diagram->calls.back(), "RemoveObject " + std::to_string(key));
  EXPECT_EQ(diagram->FindObject(key), nullptr);
  EXPECT_EQ(tErdObj::MenuObject(), nullptr);
  EXPECT_FALSE(tErdObj::MenuObjectAlive());
  // A later command finds no menu object and does nothing.
  tRef<tErdEntity> other(new tErdEntity);
  EXPECT_FALSE(other->OnMenuHide(nullptr, 0));
}

}  // namespace

}  // namespace entity_box_test
