// The text holder of the text windows and the source editor's view: which of the two it holds,
// its clean-up, and the view's load, save, insert, caret and modified flag.

#include "gui/edit_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/edit_text.h"
#include "editor/edit_view.h"
#include "gui/rich_edit.h"
#include "tests/gui/control_test_support.h"
#include "tests/support/temp_folder.h"

namespace edit_text_test {

namespace {

class GuiEditTextTest : public tHostedTest {
 protected:
  GuiEditTextTest() : tHostedTest({40, 40, 440, 300}) {}
  void SetUp() override {
    install_editor_views();
    tHostedTest::SetUp();
  }
};

TEST_F(GuiEditTextTest, HoldsOneOfTheTwoAndLetsGoAtItsCleanUp) {
  for (bool rich : {true, false}) {
    SCOPED_TRACE(rich ? "rich edit" : "editor view");
    tRef<tEditText> text(new tEditText(rich, {0, 0, 300, 200}, host_, true, nullptr));
    EXPECT_EQ(text->IsRich(), rich);
    tWindow* window = text->GetWindow();
    ASSERT_NE(window, nullptr);
    if (rich) {
      EXPECT_EQ(window->ClassId(), tRichEdit::kClassId);
    } else {
      EXPECT_NE(dynamic_cast<tEditView*>(window), nullptr);  // the source editor's own view
    }
    EXPECT_EQ(rich ? nullptr : text->GetRichEdit(), nullptr);
    EXPECT_EQ(rich ? text->GetRichEdit() : nullptr, rich ? window : nullptr);
    EXPECT_EQ(text->GetEditView() != nullptr, !rich);
    EXPECT_EQ(window->GetParent(), host_);
    const int32_t held = window->RefCount();
    text->Cleanup();
    EXPECT_EQ(window->RefCount(), held - 1);  // the parent's reference stays
    EXPECT_EQ(text->GetWindow(), nullptr);
    window->Kill();
  }
}

TEST_F(GuiEditTextTest, EditorViewLoadsInsertsAndSaves) {
  tTempFolder folder;
  const std::string source = folder / "script.sql";
  {
    std::ofstream out(source, std::ios::binary);
    out << "CREATE TABLE Größe (\r\n  id INT\r\n);";
  }
  auto* view = new tEditView({0, 0, 300, 200}, host_, nullptr);
  EXPECT_FALSE(view->LoadFile((folder / "missing.sql").c_str()));
  ASSERT_TRUE(view->LoadFile(source.c_str()));
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(std::string(view->GetText().Str()), "CREATE TABLE Größe (\r\n  id INT\r\n);");

  view->SetCaretOffset(13);
  EXPECT_EQ(view->GetCaretOffset(), 13);
  view->InsertText("dbo.");
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(view->GetCaretOffset(), 17);
  view->SelectRange(17, 24);  // "Größe" (offsets count bytes) replaced as one edit
  view->InsertText("Size");
  const std::string saved = folder / "saved.sql";
  ASSERT_TRUE(view->SaveFile(saved.c_str()));
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(read_file(saved), "CREATE TABLE dbo.Size (\r\n  id INT\r\n);");
  view->Undo();
  EXPECT_EQ(std::string(view->GetRangeText(view->OffsetToPosition(13), view->OffsetToPosition(24)).Str()),
            "dbo.Größe");

  view->SetReadOnly(true);
  EXPECT_TRUE(view->IsReadOnly());
  view->Redraw();
  EXPECT_FALSE(view->SaveFile((folder / "no_such_folder/x.sql").c_str()));
}

}  // namespace

}  // namespace edit_text_test
