// The xBase grid source: column sizes from the field descriptions, cell drawing through the
// field kinds, and the editing state of its grids (who edits, which cell, the value it started
// with).

#include "gui/browser/xbase_browser_client.h"

#include <algorithm>
#include <cstdint>

#include "gui/browser/browser_field.h"
#include "gui/brush.h"
#include "gui/edit.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/controls.h"
#include "platform/win32/message.h"

namespace {

// Re-entry guards shared by every source of this kind: closing an editor and moving the focus
// between grids cause focus changes and repaints that come back here.
bool ending_edit = false;
bool taking_focus = false;

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

int32_t text_length(const tStr& text) {
  return text.Length();
}

// A size in pixels from a count of characters, summed wide: widths come from the field
// descriptions (the model's texts), and no product of them may wrap.
int32_t pixels(int64_t characterWidth, int64_t characters, int64_t extra = 0) {
  // The product is formed in 64 bits and then clamped: 20 pixels times 200,000,000 characters is
  // 4,000,000,000 and comes back as 2,147,483,647. A negative result becomes 0.
  return static_cast<int32_t>(std::clamp<int64_t>(characterWidth * characters + extra, 0, INT32_MAX));
}

}  // namespace

// Gives back the reference AddField took on the kind.
tXbaseBrowserField::~tXbaseBrowserField() {
  if (kind) kind->Release();
}

tXbaseBrowserClient::tXbaseBrowserClient() = default;

tXbaseBrowserClient::~tXbaseBrowserClient() {
  if (readOnlyBrush_) readOnlyBrush_->Release();
}

// The grid reference goes first, then the editors with their fields, and the base class last.
void tXbaseBrowserClient::Cleanup() {
  DropEditingBrowser();
  RemoveAllFields();
  tBrowserClient::Cleanup();
}

void tXbaseBrowserClient::RemoveAllFields() {
  // Editors are destroyed while their fields still exist. editedField_ is a position in fields_,
  // so it must not outlive the list.
  for (int32_t position = 1; position <= fields_.Count(); ++position)
    if (tBrowserField* kind = fields_.At(position)->kind) kind->DestroyEditor();
  editedField_ = 0;
  fields_.RemoveAll();
}

void tXbaseBrowserClient::AddField(tXbaseBrowserField* field) {
  if (!field) return;
  tBrowserField* kind = nullptr;
  // A list of values makes any field a combo box, whatever its type, except a logical one, which
  // keeps its own kind. Types without a case of their own get the plain text kind.
  if (!field->values.IsEmpty() && field->type != 'L') {
    kind = new tComboField(field->values, field->width, field->freeValue);
  } else {
    switch (field->type) {
      case 'D':
        kind = new tDateField(field->width);
        break;
      case 'L':
        kind = new tLogicalField();
        break;
      case 'M':
        kind = new tMemoField(field->width, field->title);
        break;
      case 'N':
        kind = new tNumField(field->width, field->decimals);
        break;
      default:
        kind = new tBrowserField(field->width);
    }
  }
  // The new kind is referenced before the old one is released, so a field that is added again
  // replaces its kind without leaking it.
  kind->AddRef();
  if (field->kind) field->kind->Release();
  field->kind = kind;
  if (field->fieldNumber > tXbaseBrowserField::kComputedFields) field->typeAhead = false;
  fields_.Add(field);
}

COLORREF tXbaseBrowserClient::GetReadOnlyColors(COLORREF& background) {
  background = tGUI::Get().GetSysColor(COLOR_BTNFACE);
  return tGUI::Get().GetSysColor(COLOR_GRAYTEXT);
}

void tXbaseBrowserClient::DropEditingBrowser() {
  if (!editingBrowser_) return;
  tBrowser* browser = editingBrowser_;
  // The member is cleared before Release, so a call that comes back during the release finds no
  // editing browser.
  editingBrowser_ = nullptr;
  browser->Release();
}

void tXbaseBrowserClient::DetachBrowser(tBrowser* browser) {
  // A grid that goes away while editing takes its editor with it; the text in it is not written.
  // Other grids of this source leave the edit state as it is.
  if (browser && browser == editingBrowser_) {
    if (editedField_ != 0)
      if (tXbaseBrowserField* field = fields_.At(editedField_); field && field->kind)
        field->kind->DestroyEditor();
    editedField_ = 0;
    editedRecord_ = -1;
    DropEditingBrowser();
  }
  tBrowserClient::DetachBrowser(browser);
}

// holder owns the fallback font, so it must live as long as the caller uses the returned pointer;
// with a font from the grid it stays empty.
tFont* tXbaseBrowserClient::MeasuringFont(tBrowser* browser, tRef<tFont>& holder) {
  tFont* font = browser ? browser->GetCanvasFont() : nullptr;
  if (!font) {
    holder.Reset(new tFont(false));  // a window measures in the stock system font
    font = holder.Get();
  }
  return font;
}

int32_t tXbaseBrowserClient::GetTitleHeight(tBrowser* browser) {
  tRef<tFont> holder;
  return MeasuringFont(browser, holder)->GetCharSize().height;
}

tString tXbaseBrowserClient::GetFieldTitle(int32_t field) {
  tXbaseBrowserField* description = fields_.At(field);
  return description ? trimmed(description->title) : tString();
}

tString tXbaseBrowserClient::GetFieldName(int32_t field) {
  tXbaseBrowserField* description = fields_.At(field);
  return description ? description->name : tString();
}

int32_t tXbaseBrowserClient::FindField(const tStr& name) {
  // Fields are known by their position, counted from 1, and 0 means not found. Of two fields with
  // the same name the first is returned.
  for (int32_t position = 1; position <= fields_.Count(); ++position)
    if (fields_.At(position)->name.Compare(name) == 0) return position;
  return 0;
}

tArea tXbaseBrowserClient::GetTitleSize(int32_t field, tBrowser* browser) {
  tXbaseBrowserField* description = fields_.At(field);
  if (!description) return {};
  tRef<tFont> holder;
  tFont* font = MeasuringFont(browser, holder);
  const int32_t titleWidth = font->GetTextExtent(trimmed(description->title)).width + 4;
  // The wider of title and content wins. A title of 60 pixels needs 64; a display width of 10
  // characters at 7 pixels needs 74, so the result is 74. A memo is five rows high.
  const int32_t columnWidth = pixels(font->GetCharSize().width, description->displayWidth, 4);
  const int32_t height = GetRowHeight(browser);
  return {std::max(titleWidth, columnWidth), description->type == 'M' ? 5 * height : height};
}

tArea tXbaseBrowserClient::GetCellSize(int32_t, tBrowser* browser) {
  tRef<tFont> holder;
  return {MeasuringFont(browser, holder)->GetMaxCharSize().width, GetRowHeight(browser)};
}

tArea tXbaseBrowserClient::GetColumnSize(int32_t field, tBrowser* browser) {
  tXbaseBrowserField* description = fields_.At(field);
  if (!description) return {};
  tRef<tFont> holder;
  const int32_t widest = MeasuringFont(browser, holder)->GetMaxCharSize().width;
  // Counts the longest of title, display width and field width in the widest character: 8, 10 and
  // 20 characters at 12 pixels give 240.
  const int32_t characters =
      std::max({text_length(trimmed(description->title)), description->displayWidth, description->width});
  const int32_t height = GetRowHeight(browser);
  return {pixels(widest, characters), description->type == 'M' ? 25 * height : height};
}

void tXbaseBrowserClient::DrawCell(int32_t record, int32_t field, const tRect& textArea, tBrowser*, tWindow*,
                                   tPainter* painter) {
  tXbaseBrowserField* description = fields_.At(field);
  if (!description || !description->kind || !painter) return;
  tString value;
  GetCellValue(record, field, value);
  // The kind may paint the cell by itself; the text drawing below is for kinds that decline.
  if (description->kind->DrawCell(textArea, value, painter, 1, record, field, this)) return;
  tString text;
  if (!description->kind->GetDisplayText(value, text)) text = "";
  if (description->type == 'M') {
    painter->DrawTextInRect(text, textArea, true);
    return;
  }
  const tArea size = painter->GetTextSize(text);
  const int32_t y = textArea.y + (textArea.height - size.height) / 2;
  int32_t x = textArea.x;
  // Numbers end one pixel before the right edge: an area at x 100, width 80 with a text of 30
  // pixels starts at 149. A number chosen from a list stays on the left like text.
  if (description->type == 'N' && description->values.IsEmpty())
    x = textArea.x + textArea.width - size.width - 1;
  painter->DrawText(text, {x, y}, false);
}

bool tXbaseBrowserClient::CanEditCell(int32_t record, int32_t field) {
  tXbaseBrowserField* description = fields_.At(field);
  return IsValidRecord(record) && description && !description->readOnly;
}

bool tXbaseBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                        COLORREF background, int32_t alignment) {
  // Edit mode must be on before a cell can open; SetEditingBrowser turns it on.
  if (!editingBrowser_) return false;
  // One editor at a time for the whole source: an open cell has to go through EndCellEdit first.
  for (tBrowserIter grids(this); tBrowser* grid = grids.Next();)
    if (IsEditingField(grid)) return false;
  // The reference keeps the field alive while the editor is opened and takes the focus.
  tRef<tXbaseBrowserField> description(fields_.At(field));
  if (!description || !description->kind) return false;
  if (IsCellMarked(record, field)) return false;
  workText_ = "";
  GetCellValue(record, field, workText_);
  // The trimmed starting value is what Differs compares with when the edit ends.
  startText_ = trimmed(workText_);
  substituted_ = false;
  substituteText_ = "";
  // Takes off the pixel that the table grid adds on each side, so an unclipped cell gets an editor
  // of exactly its own width.
  const tRect editorArea{area.x + 1, area.y, area.width - 2, area.height};
  tBrowserField* kind = description->kind;
  if (CanEditCell(record, field)) {
    kind->SetEditable(true);
    kind->OpenEditor(editorArea, browser, background, alignment);
    if (!kind->ShowValue(workText_)) {
      // Mended: the editor cannot show the stored value (a value outside a closed list, a
      // logical cell that is neither true nor false) and shows one of its own instead; that one
      // is no change of the user's, so the cell is written only once the user changes it.
      substituted_ = true;
      kind->GetEditorValue(substituteText_);
      substituteText_ = trimmed(substituteText_);
    }
    kind->FocusEditor();
  } else {
    // A cell that may not be edited gets a viewer with the display text; if the kind cannot format
    // the value, the raw text is shown.
    kind->SetEditable(false);
    tString display;
    if (!kind->GetDisplayText(workText_, display)) display = workText_;
    kind->CreateViewer(editorArea, browser, display, background, alignment);
  }
  // Set last: until then editedField_ is 0, and calls that come back while the editor opens see no
  // open cell.
  editedRecord_ = record;
  editedField_ = field;
  return true;
}

bool tXbaseBrowserClient::EndCellEdit(bool discard, bool) {
  // With nothing open there is nothing to refuse, so the answer is true. A call that comes back
  // while an edit is being closed gets the same answer and leaves the work to the outer call.
  if (editedField_ == 0) return true;
  if (ending_edit) return true;
  ending_edit = true;
  tXbaseBrowserField* description = fields_.At(editedField_);
  tBrowserField* kind = description ? description->kind : nullptr;
  if (kind) kind->GetEditorValue(workText_);
  // A viewer yields no change, because CanEditCell is false for its cell.
  const bool changed = kind && CanEditCell(editedRecord_, editedField_) && Differs(kind, workText_);
  if (!discard && changed && !SetCellValue(editedRecord_, editedField_, workText_)) {
    ending_edit = false;
    return false;  // the editor stays open with the user's text
  }
  if (kind) kind->DestroyEditor();
  // Copied because editedField_ is cleared before the redraw, so that the cell is painted as one
  // without an editor.
  const int32_t record = editedRecord_;
  const int32_t field = editedField_;
  editedField_ = 0;
  // A written value may show in several grids of this source; without a change only the cell under
  // the closed editor needs painting.
  if (changed && !discard)
    RedrawCellInBrowsers(record, field);
  else if (editingBrowser_)
    editingBrowser_->RedrawCell(record, field);
  ending_edit = false;
  return true;
}

bool tXbaseBrowserClient::Differs(tBrowserField* kind, const tString& value) {
  const tString typed = trimmed(value);
  // An untouched text ends the test here, before any conversion.
  if (typed.Compare(startText_) == 0) return false;
  if (substituted_ && typed.Compare(substituteText_) == 0) return false;
  // The starting value in the form the kind stores it: an empty number reads as "0" and comes
  // back from the editor as "0.00" right-aligned, which is no change of the user's.
  tString shown;
  tString stored;
  // If either conversion fails, the text counts as changed and goes to SetCellValue.
  return !(kind->FormatValue(startText_, shown) && kind->ParseInput(shown, stored) &&
           trimmed(stored).Compare(typed) == 0);
}

bool tXbaseBrowserClient::IsEditing(tBrowser* browser) {
  // Null asks whether any grid of this source is in edit mode.
  return browser ? browser == editingBrowser_ : editingBrowser_ != nullptr;
}

bool tXbaseBrowserClient::IsEditingField(tBrowser* browser) {
  // Edit mode alone is not enough: between two cells the grid is still the editing browser while
  // editedField_ is 0.
  return IsEditing(browser) && editedField_ != 0;
}

// A toggle: with an editing browser set, the call ends edit mode whatever the argument; otherwise
// the given grid enters it and is held by a reference. Either way no cell counts as open
// afterwards.
void tXbaseBrowserClient::SetEditingBrowser(tBrowser* browser) {
  if (editingBrowser_) {
    DropEditingBrowser();
  } else if (browser) {
    browser->AddRef();
    editingBrowser_ = browser;
  }
  editedRecord_ = -1;
  editedField_ = 0;
}

void tXbaseBrowserClient::MoveCellEditor(const tRect& area) {
  if (editedField_ == 0 || !editingBrowser_) return;
  tXbaseBrowserField* description = fields_.At(editedField_);
  if (!description || !description->kind) return;
  tBrowserField* kind = description->kind;
  // Moving must not change who has the keyboard: the focus is given back only if the editor had
  // it.
  const bool focused = kind->EditorHasFocus();
  kind->MoveEditor(area);
  if (focused) kind->FocusEditor();
}

void tXbaseBrowserClient::FocusCellEditor(int32_t field) {
  if (!editingBrowser_) return;
  // -1 stands for the cell being edited.
  if (field == -1) field = editedField_;
  if (tXbaseBrowserField* description = fields_.At(field); description && description->kind)
    description->kind->FocusEditor();
}

bool tXbaseBrowserClient::BrowserGotFocus(int32_t, int32_t field, tBrowser* browser) {
  if (!editingBrowser_) return false;
  // Both FocusEditor and EndCellEdit can move the focus and call back here; the inner call stops
  // at this line.
  if (taking_focus) return true;
  taking_focus = true;
  bool answer = false;
  // The commit runs only when another grid got the focus. If it is refused, the open editor takes
  // the focus back, so the user returns to the rejected text.
  if (browser == editingBrowser_ || !EndCellEdit(false, true)) {
    if (editedField_ != 0) {
      // The cursor field's editor is preferred; if that field has none, the focus goes to the
      // field that is open.
      const int32_t focusField = browser == editingBrowser_ ? field : editingBrowser_->GetCurrentField();
      tXbaseBrowserField* description = fields_.At(focusField);
      if (!description || !description->kind || !description->kind->GetEditor())
        description = fields_.At(editedField_);
      if (description && description->kind) description->kind->FocusEditor();
      answer = true;
    }
  } else {
    // Another grid of this source took the focus: edit mode follows it.
    DropEditingBrowser();
    if (browser) {
      browser->AddRef();
      editingBrowser_ = browser;
    }
    editedRecord_ = -1;
    editedField_ = 0;
  }
  taking_focus = false;
  return answer;
}

bool tXbaseBrowserClient::GetEditorColors(tEvent* event) {
  // Answers only for the viewer of a cell that may not be edited; other controls keep their
  // default colours.
  if (editedRecord_ == -1 || editedField_ == 0 || CanEditCell(editedRecord_, editedField_)) return false;
  tXbaseBrowserField* description = fields_.At(editedField_);
  tWindow* control = description && description->kind ? description->kind->GetEditControl() : nullptr;
  if (!control || reinterpret_cast<HWND>(event->lParam) != control->GetHandle()) return false;
  COLORREF background = 0;
  const COLORREF text = GetReadOnlyColors(background);
  auto dc = reinterpret_cast<HDC>(event->wParam);
  SetBkColor(dc, background);
  ::SetTextColor(dc, text);
  // The brush is kept between calls, since Windows paints with it after this method returns, and
  // is made anew only when the system colour has changed.
  if (!readOnlyBrush_ || readOnlyBrush_->GetColor() != background) {
    if (readOnlyBrush_) readOnlyBrush_->Release();
    readOnlyBrush_ = new tBrush(background, tBrush::kSolid);
    readOnlyBrush_->AddRef();
  }
  readOnlyBrush_->CreateHandle();
  event->result = reinterpret_cast<LRESULT>(readOnlyBrush_->GetHandle());
  return true;
}

bool tXbaseBrowserClient::GetCellValueByName(int32_t record, const tStr& name, tString& text) {
  const int32_t field = FindField(name);
  // An unknown name leaves text untouched.
  if (field == 0) return false;
  GetCellValue(record, field, text);
  return true;
}

// ---- clipboard and undo on the open editor

tEdit* tXbaseBrowserClient::OpenEditControl() {
  if (editedField_ == 0) return nullptr;
  tXbaseBrowserField* description = fields_.At(editedField_);
  if (!description || !description->kind) return nullptr;
  // Looked up for every command because the control goes with its editor. A control that is not a
  // tEdit gives null, which turns the commands below off.
  return dynamic_cast<tEdit*>(description->kind->GetEditControl());
}

bool tXbaseBrowserClient::CanCut() {
  tEdit* edit = OpenEditControl();
  // Cut, copy and clear all work on a selection, so CanCopy and CanClear share this test.
  return edit && edit->HasSelection();
}

bool tXbaseBrowserClient::CanCopy() {
  return CanCut();
}

bool tXbaseBrowserClient::CanClear() {
  return CanCut();
}

bool tXbaseBrowserClient::CanPaste() {
  // Windows offers CF_TEXT for Unicode text on the clipboard as well, so this one format is
  // enough.
  return OpenEditControl() && IsClipboardFormatAvailable(CF_TEXT);
}

bool tXbaseBrowserClient::CanUndo() {
  tEdit* edit = OpenEditControl();
  return edit && SendMessageA(edit->GetHandle(), EM_CANUNDO, 0, 0) != 0;
}

void tXbaseBrowserClient::Cut() {
  // The test has found an edit control, so the second lookup gives a valid one; the commands below
  // rely on the same order.
  if (CanCut()) SendMessageA(OpenEditControl()->GetHandle(), WM_CUT, 0, 0);
}

void tXbaseBrowserClient::Copy() {
  if (CanCopy()) SendMessageA(OpenEditControl()->GetHandle(), WM_COPY, 0, 0);
}

void tXbaseBrowserClient::Paste() {
  if (CanPaste()) SendMessageA(OpenEditControl()->GetHandle(), WM_PASTE, 0, 0);
}

void tXbaseBrowserClient::Clear() {
  // WM_CLEAR deletes the selection without touching the clipboard, unlike WM_CUT.
  if (CanClear()) SendMessageA(OpenEditControl()->GetHandle(), WM_CLEAR, 0, 0);
}

void tXbaseBrowserClient::Undo() {
  // EM_UNDO takes back the last change in the control's own buffer; the stored cell is not
  // involved until EndCellEdit.
  if (CanUndo()) SendMessageA(OpenEditControl()->GetHandle(), EM_UNDO, 0, 0);
}
