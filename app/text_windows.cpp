/*
 * Adds chooser-driven insertion, script preview and file editing to the plain text window. F3 or a
 * tool button reads the caret, asks an installed factory for a chooser and hands it to
 * insert_chosen_text, which runs it, changes the text and disposes of it. The factories are shared
 * by the windows, and a button is greyed by the factory's state at construction, so install a
 * factory before building the windows that use it. The file editor asks about changes on closing
 * and goes through Save.
 */
#include "app/text_windows.h"

#include "foundation/collect.h"
#include "foundation/file.h"
#include "gui/edit_text.h"
#include "gui/key_stroke.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"
#include "platform/text/text_case.h"
#include "platform/win32/base/message_box_codes.h"
#include "resources/res_ids.h"

namespace {

// These three stay empty until installed. Each is tested before it is called, because calling an
// empty std::function throws.
tPickFieldDialogFactory pick_field_factory;
tAddFieldsDialogFactory add_fields_factory;
tExpressionColumnsCollector columns_collector;

constexpr uint32_t kSelectField = 32943;
constexpr uint32_t kSaveTip = 32959;
constexpr uint32_t kSelectObject = 32979;
constexpr uint32_t kAskCreate = 30388;
constexpr uint32_t kCannotCreate = 30389;
constexpr uint32_t kAskSave = 30390;
constexpr uint32_t kCannotOpen = 30391;
constexpr uint32_t kCannotSave = 30392;

void warn(uint32_t text, const tStr& fileName) {
  tString message;
  format_res_string(message, text, fileName.Str());
  show_warning_box(message);
}

}  // namespace

tPickFieldDialogFactory set_pick_field_dialog_factory(tPickFieldDialogFactory factory) {
  // After the swap the parameter holds the former factory, so the caller gets it back and can
  // reinstall it later.
  std::swap(pick_field_factory, factory);
  return factory;
}
tAddFieldsDialogFactory set_add_fields_dialog_factory(tAddFieldsDialogFactory factory) {
  std::swap(add_fields_factory, factory);
  return factory;
}
tExpressionColumnsCollector set_expression_columns_collector(tExpressionColumnsCollector collector) {
  std::swap(columns_collector, collector);
  return collector;
}

// Without a word range, as with the default of -1, the chosen text goes in whole at the caret. The
// chooser is killed and the focus returned whether or not the dialog was accepted; the local
// reference holds it until then.
void insert_chosen_text(tTextWindow* window, tChooserDialog* chooser, int32_t caret, int32_t wordStart,
                        int32_t wordEnd) {
  tRef<tChooserDialog> held(chooser);
  if (chooser->Execute(false) == 1) {
    std::string chosen = chooser->GetChosenText().Str();
    int32_t at = caret;
    if (wordStart >= 0 && wordEnd > wordStart) {
      const std::string word =
          std::string(window->GetText().Str())
              .substr(static_cast<size_t>(wordStart), static_cast<size_t>(wordEnd - wordStart));
      // Both sides are upper-cased only for the comparison, so what was typed keeps its case: with
      // the word "cust" and the choice "CUSTOMER", "OMER" is inserted and the text reads
      // "custOMER". A choice that does not begin with the word is inserted whole at the caret and
      // the word stays.
      const std::string upperChosen = text_upper(chosen);
      const std::string upperWord = text_upper(word);
      if (upperChosen.compare(0, upperWord.size(), upperWord) == 0) {
        // The word is not typed again: only the rest of the name goes after it.
        chosen = chosen.substr(std::min(word.size(), chosen.size()));
        // The caret may stand inside the word, so the rest of the name has to go after its last
        // character.
        at = wordEnd;
      }
    }
    window->InsertAtCaret(chosen.c_str(), at);
  }
  chooser->Kill();
  if (tWindow* text = window->GetTextControl()) text->SetFocus();
}

// ---- tExprWindow

tExprWindow::tExprWindow(tWindow* parent, const tStr& title, const tRect& area, tClassX* logicalView,
                         tDataModelAgent* agent, const tStr& nameText, bool minimizeBox, bool readOnly,
                         bool wordWrap, bool plain, void* textSource)
    : tTextWindow(parent, title, area, minimizeBox, readOnly, wordWrap, plain, textSource),
      agent_(agent),
      nameText_(nameText),
      logicalView_(logicalView) {
  // Balanced by the Release in the destructor. The agent gets no such reference and must outlive
  // the window.
  if (logicalView_) logicalView_->AddRef();
  tIconButton* button = AddToolButton(kPickImage, make_handler(&tExprWindow::PickColumns), this, 0,
                                      tResStr(kSelectField), 0, true);
  if (button && !add_fields_factory)
    GetToolBar()->EnableButtonFor(false, make_handler(&tExprWindow::PickColumns), 0);
}

tExprWindow::~tExprWindow() {
  if (logicalView_) logicalView_->Release();
}

// Passes no word range on, so a column name is inserted as it is and does not complete a word. A
// negative caret offset or a missing factory ends the call with nothing opened.
bool tExprWindow::PickColumns(tClassX*, int32_t) {
  const int32_t caret = GetCaretOffset();
  if (caret < 0 || !add_fields_factory) return true;
  tChooserDialog* chooser = add_fields_factory(this, agent_, logicalView_, nameText_);
  if (chooser) insert_chosen_text(this, chooser, caret);
  return true;
}

bool tExprWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // A key that carries a character is not taken for F3, even when its code is 114.
  if (key.GetCode() == kF3 && key.GetChar() == 0) {
    PickColumns();
    return true;
  }
  return tTextWindow::OnKeyDown(key, event);
}

bool tExprWindow::OnClose(tEvent* event) {
  if (GetResult() && logicalView_ && columns_collector) {
    tRef<tStringList> columns(new tStringList());
    columns_collector(logicalView_, GetText(), columns.Get());
  }
  return tTextWindow::OnClose(event);
}

// ---- tCodeWindow

tCodeWindow::tCodeWindow(tDataModel* model, tWindow* parent, const tStr& title, const tRect& area,
                         bool minimizeBox, bool readOnly, bool wordWrap, bool plain, void* textSource)
    : tTextWindow(parent, title, area, minimizeBox, readOnly, wordWrap, plain, textSource), model_(model) {
  if (model_) model_->AddRef();
  tToolBar* bar = GetToolBar();
  const int32_t count = bar->GetButtonCount();
  // A separator and the button ahead of the strip's last two entries.
  bar->InsertSeparator(count - 1);
  bar->InsertButton(count, kPreviewImage, make_handler(&tCodeWindow::Preview), this, 0, tResStr(IDS_PREVIEW),
                    0, "");
  bar->FitWidth();
}

tCodeWindow::~tCodeWindow() {
  if (model_) model_->Release();
}

bool tCodeWindow::Preview(tClassX*, int32_t) {
  // Previews the text as it stands in the window at this moment; without a model the button does
  // nothing.
  if (model_) model_->PreviewScript(GetText());
  return true;
}

// ---- tFileEditWindow

tFileEditWindow::tFileEditWindow(tDataModel* model, tWindow* parent, const tStr& title, const tRect& area,
                                 bool minimizeBox, bool readOnly, void* textSource)
    : tTextWindow(parent, title, area, minimizeBox, readOnly, false, false, textSource), model_(model) {
  if (model_) model_->AddRef();
  tToolBar* bar = GetToolBar();
  bar->InsertButton(1, kSaveImage, make_handler(&tFileEditWindow::Save), this, 0, tResStr(kSaveTip), 0, "");
  bar->InsertSeparator(2);
  bar->FitWidth();
  if (readOnly) bar->EnableButtonFor(false, make_handler(&tFileEditWindow::Save), 0);
}

tFileEditWindow::~tFileEditWindow() {
  if (model_) model_->Release();
}

// Keeps the name first, since Save and OnClose work from it later. A missing file is created empty
// after a question, and then takes the same loading path as an existing one. Answering anything
// but Yes returns false without a warning, while a failed creation or loading warns first.
bool tFileEditWindow::Open(const tStr& fileName) {
  fileName_ = tFileName(fileName.Str());
  if (!fileName_.FileExists()) {
    tString question;
    format_res_string(question, kAskCreate, fileName.Str());
    if (show_message_box(GetHandle(), MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                         question.Str()) != IDYES)
      return false;
    tRef<tFile> file(new tFile(fileName));
    if (!file->Create()) {
      warn(kCannotCreate, fileName);
      return false;
    }
    // Closed before the editor opens the same file by name below.
    file->Close();
  }
  tEditorViewOps* editor = GetEditText()->GetEditor();
  if (!editor || !editor->LoadFile(fileName)) {
    warn(kCannotOpen, fileName);
    return false;
  }
  if (IsReadOnly()) editor->SetReadOnly(true);
  return true;
}

// The result matters to OnClose, which keeps the window open on false. A missing editor counts as
// a failed save and gives the same warning.
bool tFileEditWindow::Save(tClassX*, int32_t) {
  tEditorViewOps* editor = GetEditText()->GetEditor();
  const bool saved = editor && editor->SaveFile(fileName_);
  if (!saved) warn(kCannotSave, fileName_);
  return saved;
}

// Returning true here without calling the base class is what keeps the window open. Cancel does
// so, No goes on to the base class and drops the changes, and Yes goes on only after a successful
// save.
bool tFileEditWindow::OnClose(tEvent* event) {
  tEditorViewOps* editor = GetEditText()->GetEditor();
  if (editor && editor->IsModified()) {
    tString question;
    format_res_string(question, kAskSave, fileName_.Str());
    const int32_t answer = show_message_box(GetHandle(), MB_YESNOCANCEL, 1, MB_ICONQUESTION,
                                            tResStr(IDS_PRODUCT_NAME), "%s", question.Str());
    if (answer == IDCANCEL) return true;  // the window stays open
    // Mended: a save that failed keeps the window open, so the changes are not lost.
    if (answer == IDYES && !Save()) return true;
  }
  return tTextWindow::OnClose(event);
}

bool tFileEditWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  // Ctrl+S is accepted in two forms: as its own key code, or as control character 19, S being the
  // 19th letter, together with the control flag.
  if (key.GetCode() == kCtrlS || (key.GetChar() == 19 && (key.GetCode() & tKeyStroke::kControl))) {
    Save();
    return true;
  }
  // Taken as handled with nothing done, so Ctrl+F4 does not reach the base window.
  if (key.GetCode() == kCtrlF4Key) return true;
  // Past the text window's own keys: Esc does not close a file editor.
  return tWindow::OnKeyDown(key, event);
}

// ---- tPickerWindow

tPickerWindow::tPickerWindow(tWindow* parent, const tStr& title, const tRect& area, tDataModelAgent* agent,
                             bool readOnly, void* textSource)
    : tTextWindow(parent, title, area, textSource == nullptr, readOnly, textSource == nullptr,
                  textSource == nullptr, textSource),
      agent_(agent) {
  AddToolButton(kPickImage, make_handler(&tPickerWindow::PickObject), this, 0, tResStr(kSelectObject), 0,
                true);
  if (!pick_field_factory) GetToolBar()->EnableButtonFor(false, make_handler(&tPickerWindow::PickObject), 0);
}

// A list of separators: a character not named here belongs to a word. The dot is one of those,
// which lets FindWord take a qualified name as one word.
bool tPickerWindow::IsWordChar(char character) {
  switch (character) {
    case ' ':
    case '!':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '@':
      return false;
    default:
      return true;
  }
}

// Walks left from the caret, over dots too, then right to the next separator. In "a=CUST.NAME"
// with the caret at 9, the left walk stops at the equals sign, so start is 2, and end runs on to
// 11: the word is "CUST.NAME". Between two separators start equals end, and insert_chosen_text
// then makes a plain insertion.
void tPickerWindow::FindWord(const std::string& text, int32_t caret, int32_t& start, int32_t& end) {
  const auto size = static_cast<int32_t>(text.size());
  caret = std::clamp(caret, 0, size);
  int32_t position = caret - 1;
  while (position >= 0 && text[static_cast<size_t>(position)] != '.' &&
         IsWordChar(text[static_cast<size_t>(position)]))
    --position;
  if (position >= 0 && text[static_cast<size_t>(position)] == '.')
    while (position >= 0 && IsWordChar(text[static_cast<size_t>(position)])) --position;
  start = position + 1;
  end = caret;
  while (end < size && IsWordChar(text[static_cast<size_t>(end)])) ++end;
}

// Hands the word at the caret to the chooser, and its range to insert_chosen_text, which does the
// completing. The range is a pair of byte positions in the text read here, so that text must not
// change before the insertion.
bool tPickerWindow::PickObject(tClassX*, int32_t) {
  const std::string text = GetText().Str();
  const int32_t caret = GetCaretOffset();
  if (caret < 0 || !pick_field_factory) return true;
  int32_t start = 0;
  int32_t end = 0;
  FindWord(text, caret, start, end);
  const std::string word = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  tChooserDialog* chooser = pick_field_factory(this, agent_, word.c_str());
  if (chooser) insert_chosen_text(this, chooser, caret, start, end);
  return true;
}

bool tPickerWindow::OnKeyDown(const tKeyStroke& key, tEvent* event) {
  if (key.GetCode() == kF3 && key.GetChar() == 0) {
    PickObject();
    return true;
  }
  return tTextWindow::OnKeyDown(key, event);
}
