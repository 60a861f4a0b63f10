// Edit operations and the undo history: typed characters, inserts past the end, groups, the
// 256-step limit and the save point.

#include "editor/source_op.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/source_view.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/temp_folder.h"

namespace source_op_test {

using editor_test::lines_of;
using editor_test::set_lines;
using tLines = std::vector<std::string>;

TEST(SourceOpTest, EachOperationUndoesToTheTextBeforeAndRedoesToTheTextAfter) {
  struct tCase {
    const char* name;
    tLines before;
    CSourceOp* (*make)();
    tLines after;
    tLines undone;  // the text after undo, when it differs from before
  };
  const tCase cases[] = {
      {"typed character",
       {"ab"},
       []() -> CSourceOp* { return new CChInsertOp(1, 0, 'x', false); },
       {"axb"},
       {}},
      {"overwrite inside",
       {"ab"},
       []() -> CSourceOp* { return new CChInsertOp(0, 0, 'x', true); },
       {"xb"},
       {}},
      {"overwrite at the line's end",
       {"ab"},
       []() -> CSourceOp* { return new CChInsertOp(2, 0, 'x', true); },
       {"abx"},
       {}},
      {"line feed splits",
       {"abcd"},
       []() -> CSourceOp* { return new CChInsertOp(2, 0, '\n', false); },
       {"ab", "cd"},
       {}},
      {"line feed at column 0",
       {"ab"},
       []() -> CSourceOp* { return new CChInsertOp(0, 0, '\n', false); },
       {"", "ab"},
       {}},
      {"typing past the end of the last line pads and undo takes the blanks",
       {""},
       []() -> CSourceOp* { return new CChInsertOp(10, 0, 'x', false); },
       {"          x"},
       {}},
      {"typing past the end of another line: the blanks stay",
       {"", "z"},
       []() -> CSourceOp* { return new CChInsertOp(10, 0, 'x', false); },
       {"          x", "z"},
       {"          ", "z"}},
      {"insert past the last line adds lines and undo removes them",
       {"a"},
       []() -> CSourceOp* { return new CInsertOp(2, 3, "new\r\nrows"); },
       {"a", "", "", "  new", "rows"},
       {}},
      {"insert with line breaks of every kind",
       {"ab"},
       []() -> CSourceOp* { return new CInsertOp(1, 0, "1\r2\n3\r\n4"); },
       {"a1", "2", "3", "4b"},
       {}},
      {"replace",
       {"select x from t"},
       []() -> CSourceOp* {
         auto* op = new CInsertOp(7, 0, "a,\r\nb");
         op->SetReplaceEnd(8, 0);
         return op;
       },
       {"select a,", "b from t"},
       {}},
      {"delete over lines",
       {"abc", "def", "ghi"},
       []() -> CSourceOp* { return new CDeleteOp(1, 0, 2, 2); },
       {"ai"},
       {}},
      {"delete past the end of the document takes nothing extra",
       {"ab"},
       []() -> CSourceOp* { return new CDeleteOp(2, 0, 0, 1); },
       {"ab"},
       {}},
      {"group",
       {"a", "b"},
       []() -> CSourceOp* {
         auto* list = new CSourceOpList;
         list->Add(new CInsertOp(0, 0, "\t"));
         list->Add(new CInsertOp(0, 1, "\t"));
         return list;
       },
       {"\ta", "\tb"},
       {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tSourceDoc doc;
    set_lines(doc, c.before);
    ASSERT_TRUE(doc.Execute(c.make()));
    EXPECT_EQ(lines_of(doc), c.after);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_EQ(lines_of(doc), c.undone.empty() ? c.before : c.undone);
    doc.Redo();
    EXPECT_EQ(lines_of(doc), c.after);
  }
}

TEST(SourceOpTest, AGroupWhoseSecondMemberFailsKeepsTheFirstAndIsNotRecorded) {
  tSourceDoc doc;
  set_lines(doc, {"a", std::string(2048, 'b')});
  auto* list = new CSourceOpList;
  list->Add(new CInsertOp(0, 0, "x"));
  list->Add(new CInsertOp(0, 1, "y"));
  EXPECT_FALSE(doc.Execute(list));
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorLineTooLong);
  EXPECT_EQ(doc.GetLine(0), std::string("xa"));
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(doc.IsModified());
}

TEST(SourceOpTest, TheHistoryKeepsTheLast256StepsAndTheSavePoint) {
  tTempFolder folder;
  folder.Write("t.sql", "");
  tSourceDoc doc;
  ASSERT_TRUE(doc.LoadFile((folder / "t.sql").c_str()));
  for (int typed = 0; typed < 300; ++typed) ASSERT_TRUE(doc.Execute(new CChInsertOp(typed, 0, 'a', false)));
  EXPECT_EQ(doc.GetHistorySize(), 256);
  int undone = 0;
  while (doc.CanUndo()) {
    doc.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 256);
  EXPECT_EQ(doc.GetLineLength(0), 44);
  // The text differs from the file although every kept step is undone: a close must still ask.
  EXPECT_TRUE(doc.IsModified());

  // Undo and redo around a save point.
  ASSERT_TRUE(doc.SaveFile((folder / "t.sql").c_str()));
  EXPECT_FALSE(doc.IsModified());
  doc.Execute(new CChInsertOp(0, 0, 'b', false));
  doc.Execute(new CChInsertOp(0, 0, 'c', false));
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  doc.Undo();
  EXPECT_FALSE(doc.IsModified());
  doc.Redo();
  EXPECT_TRUE(doc.IsModified());
  // Saved after one step; undo, then a new edit discards the saved step: unreachable for good.
  ASSERT_TRUE(doc.SaveFile((folder / "t.sql").c_str()));
  doc.Undo();
  doc.Execute(new CChInsertOp(0, 0, 'd', false));
  EXPECT_FALSE(doc.CanRedo());
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetLine(0), std::string(44, 'a'));
}

TEST(SourceOpTest, OperationsTellTheViewsWhatChanged) {
  // A view that records the notices; it is never drawn.
  struct tRecordingView : CSourceView {
    void OnUpdate(CSourceView*, int hint, CSourceHint* notice) override {
      hints.push_back(hint);
      notices.push_back(*notice);
    }
    std::vector<int> hints;
    std::vector<CSourceHint> notices;
  } view;
  tSourceDoc doc;
  set_lines(doc, {"ab", "cd"});
  doc.AddView(&view);
  doc.Execute(new CChInsertOp(1, 0, '\n', false));
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.hints[0], 1);
  EXPECT_EQ(view.notices[0].flags, 0x4B);
  EXPECT_EQ(view.notices[0].caret, (CSourcePos{0, 1}));
  EXPECT_EQ(view.notices[0].rangeEnd, (CSourcePos{0, 1}));
  view.notices.clear();
  doc.Execute(new CChInsertOp(0, 2, 'x', false));
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.notices[0].flags, 0x4A);
  EXPECT_EQ(view.notices[0].caret, (CSourcePos{1, 2}));
  view.notices.clear();
  doc.Undo();
  ASSERT_FALSE(view.notices.empty());
  EXPECT_EQ(view.notices[0].flags & CSourceHint::kDeleted, CSourceHint::kDeleted);
  EXPECT_EQ(view.notices.back().caret, (CSourcePos{0, 2}));
  doc.RemoveView(&view);
}

}  // namespace source_op_test
