/*
 * Holds exactly one of two kinds of text window, a rich edit or a view from the installed maker,
 * behind a common window pointer. The constructor chooses, the hold methods take a counted
 * reference and record the kind, and Cleanup gives the reference back.
 */
#include "gui/edit_text.h"

#include "gui/rich_edit.h"

namespace {
tEditorViewMaker installed_maker = nullptr;
}  // namespace

tEditorViewMaker set_editor_view_maker(tEditorViewMaker maker) {
  tEditorViewMaker previous = installed_maker;
  installed_maker = maker;
  return previous;
}

tEditText::tEditText(bool rich, const tRect& area, tWindow* parent, bool wordWrap, void* textSource) {
  tEditorViewOps* editor = nullptr;
  tWindow* view = !rich && installed_maker ? installed_maker(area, parent, textSource, &editor) : nullptr;
  if (view)
    HoldEditView(view, editor);
  else
    HoldRichEdit(new tRichEdit(area, parent, wordWrap, true));
}

tEditText::~tEditText() {
  Cleanup();
}

// Pointers are cleared as they are released, so the destructor's call after an explicit one does
// nothing. The operations go before the view they drive.
void tEditText::Cleanup() {
  if (richEdit_) {
    richEdit_->Release();
    richEdit_ = nullptr;
  }
  delete editor_;
  editor_ = nullptr;
  if (editView_) {
    editView_->Release();
    editView_ = nullptr;
  }
}

tWindow* tEditText::GetWindow() const {
  return IsRich() ? static_cast<tWindow*>(richEdit_) : editView_;
}

void tEditText::HoldRichEdit(tRichEdit* edit) {
  if (edit) edit->AddRef();
  richEdit_ = edit;
  which_ = kRichEdit;
}

void tEditText::HoldEditView(tWindow* view, tEditorViewOps* editor) {
  if (view) view->AddRef();
  editView_ = view;
  editor_ = editor;
  which_ = kEditView;
}
