#pragma once
// Shared pieces of the diagram tests: the offscreen platform and GUI object, plain elements of any
// kind for the document's layers and reader, a plain box for the box base, and readable geometry
// in failure messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_vertex.h"
#include "graphics/rectangle.h"
#include "gui/geometry.h"
#include "tests/graphics/graphics_test_support.h"

// The GUI object started once for the executable, offscreen.
using DiagramTest = GraphicsWindowTest;

// An element of any kind: a rectangle of its size at its position.
class tPlainElement : public tErdObj {
 public:
  tPlainElement(int32_t elementKind, int32_t key, tLocation position = {0, 0}, tArea size = {20, 10})
      : tErdObj(key, position, 0, kNormal), kind(elementKind), size_(size) {
    Relayout();
  }
  explicit tPlainElement(int32_t elementKind) : kind(elementKind) {}

  int32_t GetKind() override { return kind; }
  void UpdateFeedback() override {}
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, size_.width, size_.height}, tGState(), false, false));
    RecalcBounds();
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  void DrawMoveFeedback(tPainter&) override {}
  void DrawMarks(tPainter&, const tRect&) override {}

  int32_t kind;

 private:
  tArea size_{20, 10};
};

// A box of the box base: a rectangle whose frame is its picture's bounds.
class tPlainBox : public tErdVertex {
 public:
  tPlainBox(int32_t key, tLocation position, tArea size, int32_t boxKind = kErdEntity)
      : tErdVertex(key, position, 0, kNormal), kind(boxKind), size_(size) {
    Relayout();
  }
  tPlainBox() = default;

  int32_t GetKind() override { return kind; }
  bool IsResizable() override { return true; }
  void Relayout() override {
    RemoveAll();
    Add(new tRectangle({0, 0, size_.width, size_.height}, tGState(), false, false));
    RecalcBounds();
    SetFrameRect(GetOwnBounds());
  }
  void DrawObject(tPainter& painter, const tRect*) override { tPicture::Draw(painter); }
  void DrawMarks(tPainter&, const tRect&) override {}
  int32_t GetLineStyleIndex() override { return 8; }

  int32_t kind = kErdEntity;

 private:
  tArea size_{40, 30};
};
