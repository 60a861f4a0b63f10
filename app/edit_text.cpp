// The start-up module's part of the text holder: the source editor's view behind the text windows.

#include "app/edit_text.h"

#include <algorithm>

#include "editor/edit_view.h"
#include "editor/source_view.h"
#include "gui/edit_text.h"
#include "gui/rich_edit.h"

namespace {

// The text windows' operations over the real editor view. Owner: the tEditText; the view is
// the holder's counted window and outlives this object.
class tEditViewOps : public tEditorViewOps {
 public:
  explicit tEditViewOps(tEditView* view) : view_(view) {}
  tString GetText() override { return view_->GetText(); }
  void SetText(const tStr& text) override { view_->SetText(text); }
  void AppendText(const tStr& text) override { view_->AppendText(text); }
  void SetReadOnly(bool readOnly) override { view_->SetReadOnly(readOnly); }
  bool CanUndo() override { return view_->CanUndo(); }
  bool CanRedo() override { return view_->CanRedo(); }
  void Undo() override { view_->Undo(); }
  void Redo() override { view_->Redo(); }
  void Cut() override { view_->MenuCut(nullptr, 0); }
  void Copy() override { view_->MenuCopy(nullptr, 0); }
  void Paste() override { view_->MenuPaste(nullptr, 0); }
  void ShowFind() override { view_->ShowFindDialog(); }
  void ShowReplace() override { view_->ShowReplaceDialog(); }
  void GetLineAndColumn(int32_t& line, int32_t& column) override {
    const CSourcePos caret = view_->GetCaretPosition();
    line = caret.line;
    column = caret.column;
  }
  // Offsets into GetText, whose lines are joined by "\r\n" (the view's own offsets leave the line
  // breaks out, so a caret taken from them would not match the text it is read against).
  int32_t GetCaretOffset() override {
    tSourceDoc* document = view_->GetSourceDoc();
    if (document == nullptr) return 0;
    const CSourcePos caret = view_->GetCaretPosition();
    int32_t offset = 0;
    for (int line = 0; line < caret.line && line < document->GetLineCount(); ++line)
      offset += document->GetLineLength(line) + 2;
    return offset + std::min(caret.column, document->GetLineLength(caret.line));
  }
  void SetCaretOffset(int32_t offset) override {
    tSourceDoc* document = view_->GetSourceDoc();
    if (document == nullptr) return;
    int32_t left = std::max(offset, 0);
    const int count = document->GetLineCount();
    for (int line = 0; line < count; ++line) {
      const int length = document->GetLineLength(line);
      if (left <= length || line == count - 1) {
        view_->SetCaretPosition({std::min(left, length), line});
        return;
      }
      left = std::max(left - length - 2, 0);
    }
  }
  bool InsertText(const tStr& text) override { return view_->InsertText(text); }
  void Redraw() override { view_->Redraw(); }
  bool LoadFile(const tStr& fileName) override { return view_->LoadFile(fileName); }
  bool SaveFile(const tStr& fileName) override { return view_->SaveFile(fileName); }
  bool IsModified() override { return view_->IsModified(); }
  bool Print(tPrinter* printer, const tStr& title, int32_t copies) override {
    return view_->Print(printer, title, copies);
  }
  void SetTextFont(tFont* font, COLORREF colour) override { view_->SetFont(font, colour); }
  void SetTabWidth(int32_t width) override { CSourceView::SetTabWidth(width); }
  void SetHandlers(tClassX* owner, tHandler textChanged, tHandler caretMoved) override {
    view_->SetHandlers(owner, textChanged, 0, caretMoved);
  }

 private:
  tEditView* view_;  // not counted: the holder counts it
};

tWindow* make_editor_view(const tRect& area, tWindow* parent, void* textSource, tEditorViewOps** editor) {
  auto* view = new tEditView(area, parent, static_cast<tSourceDoc*>(textSource));
  *editor = new tEditViewOps(view);
  return view;
}

}  // namespace

void install_editor_views() {
  set_editor_view_maker(&make_editor_view);
}
