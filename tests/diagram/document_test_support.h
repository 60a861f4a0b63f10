#pragma once
// Pieces of the diagram document tests: boxes whose size follows their display flags, lines and
// sub-category symbols that keep a hidden flag, embedded-diagram boxes with member lists, and
// the real diagram document with these as the elements it makes itself; a main view whose
// settings a test writes and whose break poll a test arms.

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "foundation/num_list.h"
#include "graphics/rectangle.h"
#include "gui/brush.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/test_relation.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"

// A box that is 40 x 30, wider by 50 when its flags show all attribute rows (0x10) and higher by
// 40 when they show the description (0x04).
class tFlagBox : public tErdVertex {
 public:
  tFlagBox(int32_t key, tLocation position, uint32_t boxFlags = 0, int32_t boxKind = kErdEntity)
      : tErdVertex(key, position, boxFlags, kNormal), kind(boxKind) {
    Relayout();
  }
  int32_t GetKind() override { return kind; }
  void Relayout() override {
    RemoveAll();
    const int32_t w = 40 + ((GetFlags() & 0x10) != 0 ? 50 : 0);
    const int32_t h = 30 + ((GetFlags() & 0x04) != 0 ? 40 : 0);
    if (fill != CLR_INVALID) {
      tRef<tBrush> brush(new tBrush(fill, tBrush::kSolid));
      tRef<tPen> pen(new tPen(RGB(0, 0, 0), PS_SOLID, 0));
      Add(new tRectangle({0, 0, w, h}, tGState(pen.Get(), brush.Get(), nullptr, nullptr), true, false));
    } else {
      Add(new tRectangle({0, 0, w, h}, tGState(), false, false));
    }
    RecalcBounds();
    SetFrameRect(GetOwnBounds());
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  // White squares of 5 at the four corners.
  void DrawMarks(tPainter& painter, const tRect&) override {
    const tRect b = GetFrame();
    tRef<tBrush> white(new tBrush(RGB(255, 255, 255), tBrush::kSolid));
    for (tLocation at : {tLocation{b.x - 5, b.y - 5}, tLocation{b.x + b.width, b.y - 5},
                         tLocation{b.x - 5, b.y + b.height}, tLocation{b.x + b.width, b.y + b.height}}) {
      tRef<tBrush> held(painter.GetState().GetBrush());
      painter.SetBrush(white.Get());
      painter.FillRect({at.x, at.y, 5, 5});
      painter.SetBrush(held.Get());
    }
  }
  bool IsHidden() override { return hidden; }
  void SetHidden(bool on) override { hidden = on; }

  int32_t kind;
  bool hidden = false;
  COLORREF fill = CLR_INVALID;  // filled in this colour with a black outline when set
};

// A relationship line with a hidden flag; a hidden line draws nothing.
class tHidingRelation : public tTestRelation {
 public:
  using tTestRelation::tTestRelation;
  bool IsHidden() override { return hidden; }
  void SetHidden(bool on) override { hidden = on; }
  void DrawObject(tPainter& painter, const tRect* clip) override {
    if (!hidden) tTestRelation::DrawObject(painter, clip);
  }
  bool hidden = false;
};

// A sub-category symbol under its super-type box, made with its sub-type box.
class tTestSymbol : public tFlagBox {
 public:
  tTestSymbol(int32_t key, tErdVertex* superType, tErdVertex* subType)
      : tFlagBox(key, {0, 0}, 0, kErdSubCategory), superType_(superType), subType_(subType) {}
  tErdObj* GetFirstEnd() const override { return superType_; }
  tErdObj* GetSecondEnd() const override { return subType_; }

 private:
  tErdVertex* superType_;  // not counted: the diagram holds them
  tErdVertex* subType_;
};

// An embedded-diagram box standing for a diagram with its member entities.
class tEmbeddedBox : public tFlagBox {
 public:
  tEmbeddedBox(int32_t number, std::string diagram, std::vector<int32_t> entities)
      : tFlagBox(tObjKey(tObjKey::kDiagram, number).GetValue(), {0, 0}, 0, kErdDiagram),
        name(std::move(diagram)),
        members_(new tNumList(false)) {
    members_->AddRef();
    for (int32_t id : entities) members_->Push(id);
  }
  ~tEmbeddedBox() override { members_->Release(); }
  const tNumList* GetMemberEntities() override { return members_; }
  tTmpStr GetDiagramName() override { return tTmpStr(name.c_str()); }
  tTmpStr GetInternalDiagramName() override { return tTmpStr(name.c_str()); }
  void ForgetMemberEntities() override { ++forgotten; }
  void DropStaleLines() override {}

  std::string name;
  int forgotten = 0;

 private:
  tNumList* members_;  // counted
};

// The real diagram document; the elements it makes of its own are the test elements above.
class tDocument : public tErd {
 public:
  explicit tDocument(tErdAgent* agent = nullptr, const char* name = "Orders")
      : tErd(agent, tString(name), tString(name)) {}
  tErdObj* CreateObject(int32_t kind) override {
    if (kind == kErdModelBox) return new tPlainElement(kErdModelBox, 0, {0, 0}, {60, 20});
    if (kind == kErdEntity) return new tFlagBox(0, {0, 0});
    if (kind == kErdRect && creators_rect) return new tPlainElement(kErdRect);
    return nullptr;
  }
  tErdRelation* NewRelationLine(int32_t key, tErdVertex* from, tErdVertex* to, uint32_t flags) override {
    auto* line = new tHidingRelation(key, from, to);
    line->SetFlags(flags);
    return line;
  }
  tErdVertex* NewSubCategorySymbol(int32_t key, tErdVertex* superType, tErdVertex* subType,
                                   uint32_t) override {
    return new tTestSymbol(key, superType, subType);
  }
  bool creators_rect = false;  // the reader makes rectangles too
};

// The main view of the document tests: settings in a file of the test's own; CheckBreak answers
// true from its breakAfter-th call on (0: never) and counts its calls.
class tSettingsMainView : public tRecordingMainView {
 public:
  explicit tSettingsMainView(const std::string& file) : tRecordingMainView(file) {}
  bool CheckBreak(tWindow*) override {
    ++polls;
    return breakAfter > 0 && polls >= breakAfter;
  }
  void Set(const char* key, const char* value) { WriteIniString(tString(key), tString(value)); }
  int breakAfter = 0;
  int polls = 0;
};

// A main view whose current tool a test sets; the diagram's tool changes land here.
class tToolMainView : public tSettingsMainView {
 public:
  using tSettingsMainView::tSettingsMainView;
  int32_t GetCurrentTool() const override { return tool; }
  bool SetCurrentTool(tWindow*, int32_t newTool) override {
    tool = newTool;
    return true;
  }
  int32_t tool = kToolPointer;
};

inline tLocation position_of(tErdObj* object) {
  return object->GetPosition();
}

inline tRect bounds_of(tErdObj* object) {
  tRect bounds;
  object->GetBounds(bounds);
  return bounds;
}
