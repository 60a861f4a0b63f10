/*
 * Builds the settings page for editor fonts, colours and token styles, and writes what was chosen
 * back to the frame. The constructor fills the controls and working copies from the frame's
 * settings, style table and token styles. The click handlers then change only the controls and
 * those copies, and CanApply carries them over when the sheet is accepted. The token list's
 * selected row decides which style copy the radio buttons and the colour button act on, so the
 * list and the copies must stay in the same order.
 */
#include "app/settings/preferences_editors_dialog.h"

#include "app/startup/dalvo_view.h"
#include "foundation/file_name.h"
#include "graphics/resource_manager.h"
#include "gui/button.h"
#include "gui/choosers.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/font.h"
#include "gui/group_box.h"
#include "gui/list_box.h"
#include "gui/pen.h"
#include "gui/rich_edit.h"
#include "gui/text/res_str.h"
#include "gui/text_window.h"
#include "platform/win32/common_dialogs.h"
#include "resources/res_ids.h"

namespace {

// The order matters: list row n edits tokenStyles_[n - 1], which is copied to the same index of
// the frame's list.
constexpr uint32_t kTokenTexts[] = {IDS_TOKEN_RESERVED_WORD, IDS_TOKEN_COMMENT, IDS_TOKEN_STRING,
                                    IDS_TOKEN_NUMBER};
// Must equal the number of texts above. A fifth text without a matching count would give a list
// row with no style copy behind it.
constexpr int32_t kTokenClasses = 4;

// Colours are kept in the style table as pens. Gives -1 when there is no table or the entry is not
// a pen; no RGB colour collides with that, since an RGB COLORREF leaves its high byte zero.
int32_t pen_color(tResourceManager* styles, int32_t index) {
  auto* pen = styles != nullptr ? dynamic_cast<tPen*>(styles->GetResource(index)) : nullptr;
  return pen != nullptr ? static_cast<int32_t>(pen->GetColor()) : -1;
}

tFont* style_font(tResourceManager* styles, int32_t index) {
  return styles != nullptr ? dynamic_cast<tFont*>(styles->GetResource(index)) : nullptr;
}

}  // namespace

tPreferencesEditorsDialog::tPreferencesEditorsDialog(tDalvoView* frame) : tPreferencesPage(frame) {
  const tShellSettings& s = frame->Settings();
  // Some captions need more room in this toolkit's font than the layout gives; those controls,
  // and where needed their group, are a few units wider, and their neighbours move along.
  tGroupBox* external = AddGroup("External Code Editor", 7, 7, 220, 32);
  externalBox_ = AddCheckBox(external, "Use External Editor", 7, 13, 83, 12, s.use_external_editor);
  externalBox_->SetHandler(this, make_handler(&tPreferencesEditorsDialog::OnExternalClicked), 0);
  externalEdit_ = AddEdit(external, s.external_editor, 91, 11, 107, 13);
  browse_ = AddButton(external, "...", 198, 11, 15, 13, make_handler(&tPreferencesEditorsDialog::OnBrowse));

  tGroupBox* code = AddGroup("Dalvo Code Editor", 7, 46, 83, 86);
  highlightBox_ = AddCheckBox(code, "Use Highlighting", 7, 11, 73, 10, s.syntax_highlight);
  AddButton(code, "Editor Font...", 7, 28, 60, 14, make_handler(&tPreferencesEditorsDialog::OnCodeFont));
  AddButton(code, "Print Font...", 7, 49, 60, 14, make_handler(&tPreferencesEditorsDialog::OnPrintFont));

  tGroupBox* highlighting = AddGroup("Highlighting Preferences", 92, 46, 135, 86);
  AddLabel(highlighting, "Item", 8, 10, 24, 9);
  tokens_ = new tListBox(DialogUnitsToArea(8, 20, 62, 61), highlighting, false);
  const char* styles[] = {"Normal", "Bold", "Italic"};
  // Button index at stands for style at + 1, and the rows fall at y = 20, 34 and 48.
  for (int32_t at = 0; at < 3; ++at) {
    styleButtons_[at] = AddRadioButton(highlighting, styles[at], 78, 20 + 14 * at, 44, 10);
    styleButtons_[at]->SetHandler(this, make_handler(&tPreferencesEditorsDialog::OnStyleClicked), 0);
  }
  AddButton(highlighting, "Color...", 78, 65, 50, 14, make_handler(&tPreferencesEditorsDialog::OnTokenColor));

  tGroupBox* text = AddGroup("Dalvo Text Editor", 7, 139, 78, 32);
  AddButton(text, "Editor Font...", 7, 11, 60, 14, make_handler(&tPreferencesEditorsDialog::OnTextFont));
  AddPageButtons();

  // Called by hand so that the edit and the browse button start out enabled or disabled to match
  // the stored setting.
  OnExternalClicked(nullptr, 0);
  const tTokenStyleList& frameStyles = *frame->GetTokenStyles();
  // A frame list shorter than four is padded with default styles, so that every row of the token
  // list has a copy to index.
  for (int32_t at = 0; at < kTokenClasses; ++at)
    tokenStyles_.push_back(at < static_cast<int32_t>(frameStyles.size()) ? frameStyles[at] : tTokenStyle{});
  for (uint32_t id : kTokenTexts) tokens_->AddString(tResStr(id));
  tokens_->SetHandlers(this, make_handler(&tPreferencesEditorsDialog::OnTokenSelected), nullptr, 0);
  tokens_->SetSelection(1);

  tResourceManager* table = frame->GetStyles();
  textFont_.Reset(style_font(table, kTextFontStyle));
  codeFont_.Reset(style_font(table, kCodeFontStyle));
  printFont_.Reset(style_font(table, kPrintFontStyle));
  textColor_ = pen_color(table, kTextColorStyle);
  codeColor_ = pen_color(table, kCodeColorStyle);
  printColor_ = pen_color(table, kPrintColorStyle);
  // The copies exist by now, so the radio buttons can show the style of the first row.
  OnTokenSelected(nullptr, 0);
}

tPreferencesEditorsDialog::~tPreferencesEditorsDialog() = default;

bool tPreferencesEditorsDialog::OnExternalClicked(tClassX*, int32_t) {
  const bool on = externalBox_->GetCheck();
  externalEdit_->Enable(on);
  browse_->Enable(on);
  return true;
}

bool tPreferencesEditorsDialog::OnBrowse(tClassX*, int32_t) {
  const tFileName current{externalEdit_->GetText()};
  tRef<tFileDialog> dialog(new tFileDialog(this, tResStr(IDS_BROWSE_TITLE), current.GetPath()));
  dialog->SetOption(OFN_SHOWHELP, true);
  // A cancelled file dialog leaves the typed editor path as it was.
  if (dialog->ChooseOpenFile()) externalEdit_->SetText(dialog->GetFileName());
  return true;
}

// List positions count from 1, and 0 or less means no selection. Row 3, for example, reads
// tokenStyles_[2]; a style of 2 there checks styleButtons_[1], "Bold".
bool tPreferencesEditorsDialog::OnTokenSelected(tClassX*, int32_t) {
  const int32_t position = tokens_->GetSelection();
  if (position <= 0) return true;
  const int32_t style = tokenStyles_[position - 1].style;
  // A style outside the three the page offers shows as it was: no button changes.
  if (style >= 1 && style <= 3) styleButtons_[style - 1]->SetCheck(true);
  return true;
}

bool tPreferencesEditorsDialog::OnStyleClicked(tClassX*, int32_t) {
  const int32_t position = tokens_->GetSelection();
  if (position <= 0) return true;
  // Tested from Italic down, with Normal as the fallback: the result is 3, 2 or 1, matching the
  // button index plus one.
  tokenStyles_[position - 1].style = styleButtons_[2]->GetCheck() ? 3 : styleButtons_[1]->GetCheck() ? 2 : 1;
  return true;
}

bool tPreferencesEditorsDialog::OnTokenColor(tClassX*, int32_t) {
  const int32_t position = tokens_->GetSelection();
  if (position <= 0) return true;
  tTokenStyle& token = tokenStyles_[position - 1];
  const COLORREF chosen = Frame()->ChooseCustomColor(this, token.colour);
  // The all-ones value means no colour was chosen, so the token keeps its colour.
  if (chosen != static_cast<COLORREF>(-1)) token.colour = chosen;
  return true;
}

bool tPreferencesEditorsDialog::OnTextFont(tClassX*, int32_t) {
  ChooseTextEditorFont();
  return true;
}

bool tPreferencesEditorsDialog::OnCodeFont(tClassX*, int32_t) {
  ChooseCodeEditorFont();
  return true;
}

bool tPreferencesEditorsDialog::OnPrintFont(tClassX*, int32_t) {
  ChoosePrintFont();
  return true;
}

// The chooser works on a copy of the colour, so font and colour change together, or not at all
// when it returns null.
void tPreferencesEditorsDialog::ChooseFont(tRef<tFont>& font, int32_t& colour, bool fixedPitch) {
  int32_t chosenColour = colour;
  tFont* chosen =
      choose_font(this, chosenColour, font.Get(), kFontScalableOnly | (fixedPitch ? kFontFixedPitchOnly : 0));
  if (chosen == nullptr) return;
  font.Reset(chosen);
  colour = chosenColour;
}

void tPreferencesEditorsDialog::ChooseTextEditorFont() {
  // Text windows may use proportional fonts; the code and print choosers pass true to allow only
  // fixed-pitch ones.
  ChooseFont(textFont_, textColor_, false);
  textFontChosen_ = true;
}

void tPreferencesEditorsDialog::ChooseCodeEditorFont() {
  ChooseFont(codeFont_, codeColor_, true);
}

void tPreferencesEditorsDialog::ChoosePrintFont() {
  ChooseFont(printFont_, printColor_, true);
}

// Reads the font and colour from the style table, not from the page, so it must run after CanApply
// has stored the new entries there.
void tPreferencesEditorsDialog::RefreshMessagesWindow() {
  tTextWindow* messages = Frame()->FindMessagesWindow();
  if (messages == nullptr) return;
  tResourceManager* table = Frame()->GetStyles();
  if (auto* rich = dynamic_cast<tRichEdit*>(messages->GetTextControl()))
    rich->SetCharFormat(style_font(table, kTextFontStyle),
                        static_cast<COLORREF>(pen_color(table, kTextColorStyle)), false);
  // Taken before the window is cleared, as it is the only source for putting the text back.
  const tString shown = messages->GetText();
  if (shown.IsEmpty()) return;
  // Shown again, so that the text already there takes the new font too.
  messages->ClearText();
  messages->AppendText(shown);
}

bool tPreferencesEditorsDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  // Without accepting, nothing is written and the sheet is not held back.
  if (!accepting) return true;
  tDalvoView* frame = Frame();
  tShellSettings& s = frame->Settings();
  s.external_editor = externalEdit_->GetText();
  s.use_external_editor = externalBox_->GetCheck();
  s.syntax_highlight = highlightBox_->GetCheck();
  if (tResourceManager* table = frame->GetStyles()) {
    const struct {
      int32_t fontStyle;
      tFont* font;
      int32_t colorStyle;
      int32_t colour;
    } kinds[] = {{kTextFontStyle, textFont_.Get(), kTextColorStyle, textColor_},
                 {kCodeFontStyle, codeFont_.Get(), kCodeColorStyle, codeColor_},
                 {kPrintFontStyle, printFont_.Get(), kPrintColorStyle, printColor_}};
    // Each kind fills two table entries, the font and a new pen carrying its colour, which is the
    // form pen_color reads back.
    for (const auto& kind : kinds) {
      table->SetResource(kind.fontStyle, kind.font, false, false);
      table->SetResource(kind.colorStyle, new tPen(static_cast<COLORREF>(kind.colour), 0, 0), false, false);
    }
  }
  frame->SetTextFont(textFont_.Get(), textColor_);
  // Text windows have no print font of their own on this page, so the screen font and colour serve
  // for printing too.
  frame->SetTextPrintFont(textFont_.Get(), textColor_);
  frame->SetEditorFont(codeFont_.Get(), codeColor_);
  frame->SetPrintFont(printFont_.Get(), printColor_);
  if (textFontChosen_) RefreshMessagesWindow();
  tTokenStyleList& frameStyles = *frame->GetTokenStyles();
  // Bounded by the frame's list as well, so padded copies are never written: with two frame
  // entries, only the first two rows are stored.
  for (int32_t at = 0; at < kTokenClasses && at < static_cast<int32_t>(frameStyles.size()); ++at)
    frameStyles[at] = tokenStyles_[at];
  return true;
}
