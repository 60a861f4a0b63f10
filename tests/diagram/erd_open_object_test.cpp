// The diagram's double-click action on free texts and title boxes: each opens its editor through
// the installed seam (answered by script here), and the other free shapes open nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_model_box.h"
#include "diagram/elements/erd_text.h"
#include "tests/diagram/free_shape_fixture.h"

namespace erd_open_object_test {

namespace {

class OpenObjectTest : public FreeShapeTest {
 protected:
  void TearDown() override {
    set_free_text_editor(keptText_);
    set_title_box_editor(nullptr);
    FreeShapeTest::TearDown();
  }
  // The surface's own double-click action (the test document records its override).
  void Open(tErdObj* element) { diagram->tErdCad::OpenObject(element); }

  std::vector<std::string> opened;
  tFreeTextEditor keptText_ = set_free_text_editor([this](tString& text) {
    opened.push_back(std::string("text ") + text.Str());
    text = "Edited";
    return true;
  });
};

TEST_F(OpenObjectTest, ADoubleClickEditsTextsAndTitleBoxes) {
  set_title_box_editor([this](tErdModelBox&) {
    opened.push_back("title box");
    return false;
  });
  tErdText* text = Place(new tErdText(0, "Note", {10, 10}, nullptr, 4, kNormal));
  tErdModelBox* box = Place(new tErdModelBox(0, {200, 20}, kNormal));
  tErdRect* shape = Place(new tErdRect(0, tRect{300, 300, 40, 30}, 0, kNormal));
  Open(text);
  Open(box);
  Open(shape);
  Open(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"text Note", "title box"}));
  EXPECT_EQ(std::string(text->GetText().Str()), "Edited");
  EXPECT_EQ(tErdObj::MenuObject(), nullptr);
}

}  // namespace

}  // namespace erd_open_object_test
