// The grid field kinds: conversions between stored values and shown or typed texts, and the
// opening, reading and writing of each kind's in-cell editor.

#include "gui/browser/browser_field.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/bitmap.h"
#include "gui/browser/browser_editors.h"
#include "gui/brush.h"
#include "gui/event.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/key_stroke.h"
#include "gui/main_view.h"
#include "gui/painter.h"
#include "gui/text/res_str.h"
#include "platform/win32/gdi.h"
#include "resources/res_ids.h"

// Each kind overrides the same small set of virtual steps, and tBrowserField ties them together. A
// stored value goes through FormatValue into the editor with ShowValue, and the editor's text
// comes back through ParseInput with GetEditorValue. CreateEditor or CreateViewer must come first,
// since the reading and writing steps return false while editor_ is null. The field holds one
// counted reference to that window, given back by DestroyEditor or ForgetEditor. programChange_
// lets change handlers tell the program's own writes from typing.
const char* const TrueText = "True";
const char* const FalseText = "False";

namespace {

// Null until the program installs an opener; until then OpenTextWindow returns without opening
// anything.
tMemoTextOpener memo_opener = nullptr;

// Strips spaces and tabs only, so line breaks at either end stay. Text made up of blanks alone
// gives an empty string.
std::string trimmed(const tStr& text) {
  std::string value = text.Str();
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

std::string upper(const tStr& text) {
  return tString(text).Upper().Str();
}

// The widest of the texts in the control's font (else the stock system font), plus 10 pixels.
int32_t widest_text(tStringList& texts, tWindow* control) {
  // A control without a font of its own is measured with a stock font, which the reference keeps
  // alive until the function returns.
  tFont* font = control ? control->GetFont() : nullptr;
  tRef<tFont> stock;
  if (!font) {
    stock.Reset(new tFont(false));
    font = stock.Get();
  }
  // List positions count from 1. An empty list leaves 0 here, so the result is just the 10 pixels
  // of margin.
  int32_t widest = 0;
  for (int32_t position = 1; position <= texts.Count(); ++position)
    widest = std::max(widest, font->GetTextExtent(*texts.At(position)).width);
  return widest + 10;
}

}  // namespace

// The previous opener is handed back so that a caller can put it back later.
tMemoTextOpener set_memo_text_opener(tMemoTextOpener opener) {
  const tMemoTextOpener previous = memo_opener;
  memo_opener = opener;
  return previous;
}

// ---- tBrowserField

tBrowserField::tBrowserField(int32_t width) : width_(width) {}

tBrowserField::~tBrowserField() = default;

// DestroyEditor is virtual, so a memo field also drops its button here. It has to run before the
// base clean-up, while the field is still whole.
void tBrowserField::Cleanup() {
  DestroyEditor();
  tClassX::Cleanup();
}

void tBrowserField::GetEmptyText(tString& text) {
  text = "";
}

// Writes into GetEditControl, not editor_, as a kind may have an editor that is no plain text
// control. The flag goes up before SetText so that a change notice raised by the write already
// finds it set; EditorChanged takes it down again.
bool tBrowserField::SetEditorText(const tStr& text) {
  tWindow* control = GetEditControl();
  if (!control) return false;
  programChange_ = true;
  control->SetText(text);
  return true;
}

bool tBrowserField::GetEditorText(tString& text) {
  tWindow* control = GetEditControl();
  if (!control) return false;
  text = control->GetText();
  return true;
}

// On failure value stays as it was, and GetEditorValue counts on that to hand back the typed text.
bool tBrowserField::ParseInput(const tStr& typed, tString& value) {
  if (!IsValidInput(typed)) return false;
  value = typed;
  return true;
}

bool tBrowserField::FormatValue(const tStr& value, tString& display) {
  if (!IsValidValue(value)) return false;
  display = value;
  return true;
}

// Makes the text fit one line of a cell by overwriting in place, one character for one, so the
// length stays the same: "a\r\nb" becomes "a", two spaces and "b".
bool tBrowserField::GetDisplayText(const tStr& value, tString& text) {
  if (!FormatValue(value, text)) return false;
  for (char* at = text.Buffer(); at && *at; ++at)
    if (*at == '\r' || *at == '\n' || *at == '\t') *at = ' ';
  return true;
}

// With an editor already open the arguments are ignored and that editor is returned; call
// DestroyEditor first to get a new one.
tWindow* tBrowserField::CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF,
                                     int32_t) {
  if (editor_) return editor_;
  auto* line = new tBrowserEditLine(area, parent, this);
  // Adoption comes before the text is set, because SetEditorText finds the window through editor_.
  AdoptEditor(line);
  line->SetChangeHandler(this, make_handler(&tBrowserField::EditorChanged), 0);
  line->SetLimit(width_);
  SetEditorText(initial);
  return editor_;
}

// Does not look for an open editor, so the caller must have made sure there is none. The text goes
// straight to the window, not through SetEditorText: no change handler is bound here that would
// clear programChange_ again.
tWindow* tBrowserField::OpenLineViewer(const tRect& area, tWindow* parent, const tStr& display) {
  auto* line = new tBrowserEditLine(area, parent, this);
  AdoptEditor(line);
  line->SetText(display);
  line->SetReadOnly(true);
  line->SetFocus();
  line->SetCaret(0);
  return line;
}

tWindow* tBrowserField::CreateViewer(const tRect& area, tWindow* parent, const tStr& display, COLORREF,
                                     int32_t) {
  if (editor_) return editor_;
  return OpenLineViewer(area, parent, display);
}

// Overwrites editor_ without releasing what it held, so it may only be called while editor_ is
// null.
void tBrowserField::AdoptEditor(tWindow* editor) {
  editor->AddRef();
  editor_ = editor;
}

// Null stands for whichever editor is open; a window other than the current editor is ignored.
// editor_ is cleared before Release, so a call made back into the field during the release finds
// nothing to drop twice.
void tBrowserField::ForgetEditor(tWindow* editor) {
  if (!editor_ || (editor && editor != editor_)) return;
  tWindow* old = editor_;
  editor_ = nullptr;
  old->Release();
}

void tBrowserField::DestroyEditor() {
  if (!editor_) return;
  // The field's own reference keeps the window object valid through Kill and is given back only
  // afterwards.
  tWindow* editor = editor_;
  editor_ = nullptr;
  editor->Kill();  // its clean-up finds the field no longer naming it
  editor->Release();
}

// Only the editor window itself counts: focus on a memo's button gives false.
bool tBrowserField::EditorHasFocus() {
  return editor_ && tGUI::Get().GetFocusWindow() == editor_;
}

// Selects all the text so that typing replaces it, except in a memo, where one key would wipe out
// a long text. Check boxes and open combo boxes yield no tEdit and merely take the focus.
bool tBrowserField::FocusEditor() {
  if (!editor_) return false;
  editor_->SetFocus();
  if (GetKind() != 'M')
    if (auto* edit = dynamic_cast<tEdit*>(GetEditControl())) edit->SelectAll();
  return true;
}

void tBrowserField::MoveEditor(const tRect& area) {
  if (editor_) editor_->SetArea(area);
}

tString tBrowserField::EmptyText() {
  tString text;
  GetEmptyText(text);
  return text;
}

// Starts from the kind's empty text, not from a record's value; ShowValue puts a value in
// afterwards.
void tBrowserField::OpenEditor(const tRect& area, tWindow* parent, COLORREF background, int32_t alignment) {
  CreateEditor(area, parent, EmptyText(), background, alignment);
}

// A value that does not format leaves the editor's text as it was.
bool tBrowserField::ShowValue(const tStr& value) {
  tString display;
  if (!FormatValue(value, display)) return false;
  return SetEditorText(display);
}

// Without an editor value ends up empty. Otherwise the typed text is stored before parsing, so
// "12x" in a number field returns false with "12x" still in value.
bool tBrowserField::GetEditorValue(tString& value) {
  value = "";
  tString typed;
  if (!GetEditorText(typed)) return false;
  value = typed;
  return ParseInput(typed, value);
}

bool tBrowserField::EditorChanged(tClassX* sender, int32_t) {
  // OnEditorChanged runs before the flag is cleared, since it asks IsUserChange whether the
  // program made the change.
  if (sender && sender == editor_) OnEditorChanged(editor_);
  programChange_ = false;
  return true;
}

// ---- tNumField

tNumField::tNumField(int32_t width, int32_t decimals) : tBrowserField(width), decimals_(decimals) {}

void tNumField::GetEmptyText(tString& text) {
  text = "0";
}

bool tNumField::ParseInput(const tStr& typed, tString& value) {
  if (typed.IsEmpty()) return false;
  const std::string text = trimmed(typed);
  if (text.empty() || static_cast<int32_t>(text.size()) > width_) return false;
  char* end = nullptr;
  // strtod and strtoll set errno on a range error but never reset it, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  if (decimals_ > 0) {
    const double number = std::strtod(text.c_str(), &end);
    // The whole text must be used up: "12x" stops at the x and is refused.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    if (number < lowest_ || number > highest_) return false;
    const size_t point = text.find('.');
    const int32_t integerPart = static_cast<int32_t>(point == std::string::npos ? text.size() : point);
    // What stands before the point, sign included, may take the width less the decimals and the
    // point. Width 8 with 2 decimals leaves 5 characters: "-1234.5" passes and "-12345.5" fails.
    if (integerPart > width_ - decimals_ - 1) return false;
    char buffer[400];
    // Surplus decimals are rounded, not refused: with width 6 and 2 decimals "1.999" is stored as
    // "2.00" after two blanks.
    std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(width_), static_cast<int>(decimals_),
                  number);
    value = tString(buffer, width_);
    return true;
  }
  const long long number = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
  // Compared as long long, so the cast to long below, 32 bits on Windows, loses nothing.
  if (number < lowest_ || number > highest_) return false;
  value = tString(static_cast<long>(number), width_);
  return true;
}

// Runs the full parse and drops the result. IsValidValue comes here too, so a blank stored value
// is not valid and FormatValue refuses it.
bool tNumField::IsValidInput(const tStr& typed) {
  tString value;
  return ParseInput(typed, value);
}

// Only strips the padding; the stored digits are shown as they are.
bool tNumField::FormatValue(const tStr& value, tString& display) {
  if (!IsValidValue(value)) return false;
  display = trimmed(value).c_str();
  return true;
}

void tNumField::OnEditorChanged(tWindow*) {
  // The filter's own rewrite below sets programChange_, so the notice it causes ends here instead
  // of filtering again.
  if (!IsUserChange()) return;
  tString current;
  if (!GetEditorText(current) || current.IsEmpty()) return;
  const std::string text = trimmed(current);
  if (text.empty()) return;
  std::string kept;
  int32_t firstBad = -1;
  bool pointSeen = false;
  // A sign counts only in first place. For "1a2.3.4" the loop keeps "12.34": the a and the second
  // point go, and the caret lands at 1, where the a was.
  const char first = text[0];
  if (first == '+' || first == '-' || first == '.' || (first >= '0' && first <= '9')) {
    kept += first;
    pointSeen = first == '.';
  } else {
    firstBad = 0;
  }
  for (size_t position = 1; position < text.size(); ++position) {
    const char character = text[position];
    if (character >= '0' && character <= '9') {
      kept += character;
    } else if (character == '.' && !pointSeen) {
      kept += character;
      pointSeen = true;
    } else if (firstBad < 0) {
      firstBad = static_cast<int32_t>(position);
    }
  }
  // Compared with the untrimmed text, so blanks at the ends are also removed; firstBad is then
  // still -1 and the caret is not set.
  if (kept == current.Str()) return;
  SetEditorText(kept.c_str());
  if (firstBad >= 0)
    if (auto* edit = dynamic_cast<tEdit*>(GetEditControl())) edit->SetCaret(firstBad);
}

// ---- tLogicalField

bool tLogicalField::SetEditorText(const tStr& text) {
  auto* box = dynamic_cast<tButton*>(editor_);
  if (!box) return false;
  // The match is exact: any text but TrueText, even the stored "T", clears the box. programChange_
  // is not touched, as CreateEditor binds no change handler to the check box.
  box->SetCheck(std::string(text.Str()) == TrueText);
  return true;
}

bool tLogicalField::GetEditorText(tString& text) {
  auto* box = dynamic_cast<tButton*>(editor_);
  if (!box) return false;
  text = box->GetCheck() ? TrueText : FalseText;
  return true;
}

// Takes the shown words in any case, so "true" gives "T", but not the stored letters: a typed "T"
// is refused.
bool tLogicalField::ParseInput(const tStr& typed, tString& value) {
  const std::string text = upper(typed);
  if (text == upper(TrueText)) {
    value = "T";
    return true;
  }
  if (text == upper(FalseText)) {
    value = "F";
    return true;
  }
  return false;
}

bool tLogicalField::FormatValue(const tStr& value, tString& display) {
  const std::string text = value.Str();
  if (text == "T") {
    display = TrueText;
    return true;
  }
  if (text == "F") {
    display = FalseText;
    return true;
  }
  return false;
}

// The words are spelled out here, so they must change together with TrueText and FalseText.
bool tLogicalField::IsValidInput(const tStr& typed) {
  const std::string text = upper(typed);
  return text == "TRUE" || text == "FALSE";
}

bool tLogicalField::IsValidValue(const tStr& value) {
  const std::string text = value.Str();
  return text == "T" || text == "F";
}

tWindow* tLogicalField::CreateEditor(const tRect& area, tWindow* parent, const tStr& initial,
                                     COLORREF background, int32_t alignment) {
  if (editor_) return editor_;
  AdoptEditor(new tBrowserCheckBox(area, parent, this, background, alignment));
  SetEditorText(initial);
  return editor_;
}

// The viewer is the same check box, disabled; display must be a shown word, not a stored letter.
tWindow* tLogicalField::CreateViewer(const tRect& area, tWindow* parent, const tStr& display,
                                     COLORREF background, int32_t alignment) {
  if (editor_) return editor_;
  tWindow* box = CreateEditor(area, parent, display, background, alignment);
  if (box) box->Enable(false);
  return box;
}

bool tLogicalField::DrawCell(const tRect& area, const tStr& value, tPainter* painter, int32_t alignment,
                             int32_t, int32_t, tBrowserClient*) {
  tString display;
  // False and invalid values leave the cell blank but still return true, unlike the base, which
  // returns false.
  if (!FormatValue(value, display) || std::string(display.Str()) != TrueText) return true;
  // The cell's background is the colour the grid filled the cell with: the grid lets go of its
  // fill brush before the cell is drawn, so the painter's brush does not tell it.
  const COLORREF background = GetPixel(painter->GetDC(), area.x, area.y);
  // One strong channel is enough to count as light: pure yellow does, dark blue (0, 0, 128) does
  // not. When GetPixel fails it returns CLR_INVALID, whose channels are all 255, so the cell
  // counts as light.
  const bool light =
      GetRValue(background) >= 200 || GetGValue(background) >= 200 || GetBValue(background) >= 200;
  tBitMap mark(tResID(light ? "BRW_CHECK" : "BRW_W_CHECK"));
  const tRect size = mark.GetArea();
  if (size.width == 0) return true;
  const int32_t y = area.y + (area.height - size.height) / 2;
  // Alignment 1 centres the mark: a 12 pixel mark in a 40 pixel cell starts 14 in. Other
  // alignments put it one pixel from the left edge.
  const int32_t x = alignment == 1 ? area.x + (area.width - size.width) / 2 : area.x + 1;
  // The light flag picks both the bitmap and the colour passed here, so the two choices must stay
  // in step.
  painter->DrawTransparentBitmap({x, y}, &mark, light ? 0xFFFFFF : 0xFF00FF);
  return true;
}

bool tLogicalField::OnEditorKey(tWindow*, const tKeyStroke& key, tEvent*) {
  uint32_t letter = key.GetCode() & 0xFF;
  // The character wins over the key code when there is one. Characters from 0x80 up become 0,
  // which matches no letter below.
  if (key.GetChar() != 0)
    letter = key.GetChar() < 0x80 ? static_cast<uint32_t>(std::toupper(key.GetChar())) : 0;
  // The comma drops SetEditorText's result, so the key counts as used even when no check box is
  // open.
  if (letter == 'F' || letter == 'N') return SetEditorText(FalseText), true;
  if (letter == 'T' || letter == 'Y') return SetEditorText(TrueText), true;
  return false;
}

// ---- tMemoField

tMemoField::tMemoField(int32_t width, const tStr& title)
    : tBrowserField(width), title_(trimmed(title).c_str()) {}

tWindow* tMemoField::CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF,
                                  int32_t) {
  if (editor_) return editor_;
  // The button takes the right 24 pixels: a cell 100 wide gives the memo 76. The memo's width
  // stops at 0 in narrower cells.
  const tRect memoArea{area.x, area.y, std::max(0, area.width - kButtonWidth), area.height};
  auto* memo = new tBrowserMemo(memoArea, parent, this);
  AdoptEditor(memo);
  memo->SetChangeHandler(this, make_handler(&tBrowserField::EditorChanged), 0);
  button_ =
      new tPushButton(tRect{area.x + area.width - kButtonWidth, area.y, kButtonWidth, area.height}, parent);
  // The field's own reference, given back in DestroyEditor.
  button_->AddRef();
  button_->SetText("&ED");
  button_->SetHandler(this, make_handler(&tMemoField::OpenTextWindow), 0);
  if (!editable_) {
    memo->SetReadOnly(true);
    memo->SetFocus();
    memo->SetCaret(0);
  }
  SetEditorText(initial);
  return editor_;
}

// Whether the memo is read-only depends on editable_ alone, not on this call, so
// SetEditable(false) has to come before it.
tWindow* tMemoField::CreateViewer(const tRect& area, tWindow* parent, const tStr& display,
                                  COLORREF background, int32_t alignment) {
  return CreateEditor(area, parent, display, background, alignment);
}

void tMemoField::DestroyEditor() {
  if (button_) {
    tPushButton* button = button_;
    button_ = nullptr;
    // The handler is taken off before Kill, so the button cannot call OpenTextWindow while it is
    // going away.
    button->SetHandler(nullptr, nullptr, 0);
    button->Kill();
    button->Release();
  }
  tBrowserField::DestroyEditor();
}

void tMemoField::MoveEditor(const tRect& area) {
  if (!editor_) return;
  editor_->SetArea({area.x, area.y, std::max(0, area.width - kButtonWidth), area.height});
  if (button_) button_->SetArea({area.x + area.width - kButtonWidth, area.y, kButtonWidth, area.height});
  // Unlike the base, a move also gives the memo the focus.
  editor_->SetFocus();
}

// Alt+M takes the same path as the button and is used up even if no window opens; other keys are
// left to the caller.
bool tMemoField::OnEditorKey(tWindow*, const tKeyStroke& key, tEvent*) {
  if (key.GetCode() != 0x44D) return false;
  OpenTextWindow();
  return true;
}

bool tMemoField::OpenTextWindow(tClassX*, int32_t) {
  if (!editor_) return true;
  tMemoTextRequest request;
  if (!GetEditorText(request.text)) return true;
  tString title = title_.IsEmpty() ? tString(tResStr(IDS_MEMO_TEXT_TITLE)) : title_;
  if (!editable_) {
    tString readOnly;
    title = format_res_string(readOnly, IDS_READ_ONLY_NAME, title.Str());
  }
  request.caption = title;
  request.readOnly = !editable_;
  request.syntaxKind = syntaxKind;
  if (main_view()) request.area = main_view()->GetEditWindowArea();
  if (!memo_opener) return true;
  tRef<tWindow> keep(editor_);  // the editor may not go while the window runs
  // A window left by Esc changes nothing: neither its text nor its area is taken over.
  if (!memo_opener(request)) return true;
  // editor_ is tested again because ForgetEditor may have cleared it while the window ran; keep
  // holds the window object, not the field's link to it.
  if (editable_ && editor_) SetEditorText(request.text);
  if (main_view()) main_view()->SetEditWindowArea(request.area);
  return true;
}

// ---- tComboField

tComboField::tComboField(const tStrStr& values, int32_t width, bool freeText)
    : tBrowserField(width), freeText_(freeText) {
  AddPairs(values);
}

// Fields alternate between stored value and display text, counted from 1, so pair 2 reads fields 3
// and 4. A last field without a partner is dropped: 5 fields make 2 pairs.
void tComboField::AddPairs(const tStrStr& values) {
  const int32_t pairs = values.Count() / 2;
  for (int32_t pair = 1; pair <= pairs; ++pair) {
    const tString value(values.Field(2 * pair - 1));
    const tString display(values.Field(2 * pair));
    AddValue(value, display);
  }
}

void tComboField::GetEmptyText(tString& text) {
  text = displays_.Count() > 0 ? tString(*displays_.At(1)) : tString();
}

// This and GetEditControl split editor_ by editable_: a combo box when editable, a line viewer
// when not. editable_ therefore has to be set before the editor is opened and left alone while it
// is open.
tWindow* tComboField::GetComboBox() {
  return editable_ ? editor_ : nullptr;
}

tWindow* tComboField::GetEditControl() {
  return editable_ ? nullptr : editor_;
}

bool tComboField::SetEditorText(const tStr& text) {
  if (!editable_) return tBrowserField::SetEditorText(text);
  auto* combo = dynamic_cast<tComboBox*>(editor_);
  if (!combo) return false;
  if (freeText_) {
    // Only the free text box has a change handler to clear the flag, so the closed list below does
    // not set it.
    programChange_ = true;
    combo->SetText(text);
    return true;
  }
  const int32_t position = combo->FindString(text, 0, false);
  // A text missing from the list leaves the selection as it was.
  if (position == 0) return false;
  combo->SetSelection(position);
  return true;
}

bool tComboField::GetEditorText(tString& text) {
  if (!editable_) return tBrowserField::GetEditorText(text);
  auto* combo = dynamic_cast<tComboBox*>(editor_);
  if (!combo) return false;
  if (freeText_) {
    text = combo->GetText();
    return true;
  }
  const int32_t selection = combo->GetSelection();
  // With nothing selected the text is empty, and the call still succeeds.
  text = selection > 0 ? combo->GetItemText(selection) : tString();
  return true;
}

// Only the wanted text is trimmed, since AddValue trimmed the entries; case matters. A list that
// itself stores "T" or "F" matches before the fallback, and the fallback recurses once at most, as
// "Y" and "N" do not lead to it again.
int32_t tComboField::FindValue(const tStr& text, int32_t list) {
  const std::string wanted = trimmed(text);
  tStringList& items = list == kStoredList ? values_ : displays_;
  for (int32_t position = 1; position <= items.Count(); ++position)
    if (wanted == items.At(position)->Str()) return position;
  // A switch coded Y/N may hold a logical's T/F (older models, scripts): the model reads those as
  // yes and no, so the list shows them so rather than the raw letter.
  if (list == kStoredList && (wanted == "T" || wanted == "F"))
    return FindValue(tString(wanted == "T" ? "Y" : "N"), list);
  return 0;
}

// The position found in the display list is used in the stored list, which is why both must grow
// together. Free text that matches no entry is stored as typed, blanks included.
bool tComboField::ParseInput(const tStr& typed, tString& value) {
  if (const int32_t position = FindValue(typed, kDisplayList)) {
    value = *values_.At(position);
    return true;
  }
  if (!freeText_) return false;
  value = typed;
  return true;
}

// Never fails: a value outside the list is shown raw, without asking IsValidValue.
bool tComboField::FormatValue(const tStr& value, tString& display) {
  if (const int32_t position = FindValue(value, kStoredList)) {
    display = *displays_.At(position);
    return true;
  }
  display = value;
  return true;
}

bool tComboField::IsValidInput(const tStr& typed) {
  return freeText_ || FindValue(typed, kDisplayList) != 0;
}

bool tComboField::IsValidValue(const tStr& value) {
  return freeText_ || !editable_ || FindValue(value, kStoredList) != 0;
}

// Widens to the right only: x stays, and the width is the larger of the cell's and the widest
// display text's. A text of 130 pixels plus the margin makes a 90 pixel cell's box 140 wide.
tRect tComboField::WidenedArea(const tRect& area, tWindow* combo) {
  tRect wide = area;
  wide.width = std::max(wide.width, widest_text(displays_, combo));
  return wide;
}

tWindow* tComboField::CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF,
                                   int32_t) {
  if (editor_) return editor_;
  // A list without entries opens no editor, so callers must expect null.
  if (displays_.Count() == 0) return nullptr;
  tComboBox* combo = nullptr;
  if (freeText_) {
    auto* editable = new tBrowserEditComboBox(area, parent, this);
    editable->LimitText(width_);
    editable->SetTextChangeHandler(this, make_handler(&tBrowserField::EditorChanged), 0);
    combo = editable;
  } else {
    combo = new tBrowserComboBox(area, parent, this);
  }
  AdoptEditor(combo);
  for (int32_t position = 1; position <= displays_.Count(); ++position)
    combo->AddString(*displays_.At(position));
  combo->dropDownCount = 7;
  // Measured only now because the font is asked from the finished combo box.
  combo->SetArea(WidenedArea(area, combo));
  // Comes after the entries are added, as a closed list can only select a text it already holds.
  SetEditorText(initial);
  return editor_;
}

void tComboField::MoveEditor(const tRect& area) {
  if (!editor_) return;
  if (editable_)
    editor_->SetArea(WidenedArea(area, editor_));
  else
    tBrowserField::MoveEditor(area);
}

// Adds to both lists at the same position, and to an open combo box as well, so that its entries
// keep the lists' order. The box is widened from its present area and so never shrinks here.
void tComboField::AddValue(const tStr& value, const tStr& display) {
  values_.Add(trimmed(value).c_str());
  const tString shown(trimmed(display).c_str());
  displays_.Add(shown);
  if (auto* combo = dynamic_cast<tComboBox*>(GetComboBox())) {
    combo->AddString(shown);
    combo->SetArea(WidenedArea(combo->GetAreaInParent(), combo));
  }
}

// Replaces the whole list; AddPairs refills an open combo box through AddValue. The result tells
// whether such a box was there, not whether any pairs were taken. No entry is selected again after
// the refill.
bool tComboField::SetValues(const tStrStr& values) {
  values_.RemoveAll();
  displays_.RemoveAll();
  auto* combo = dynamic_cast<tComboBox*>(GetComboBox());
  if (combo) combo->Clear();
  AddPairs(values);
  return combo != nullptr;
}
