/*
 * Shows four margins as inch texts, filters what is typed, and hands them back to the main window
 * in twips. The constructor first asks the report engine for the report's own margins, then lays
 * the stored ones over them, with kDefaultMargin choosing the report's value. While the dialog is
 * open, the edits and check boxes hold the state; OnOk converts them all before it stores
 * anything. The side number indexes every array and is also the argument each row's handlers
 * receive.
 */
#include "diagram/dialogs/margins_dialog.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "platform/os/path.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kTwipsPerInch = 1440;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// The width of 5 pads short values with a blank, which the trim takes off again: 720 twips print
// as " 0.50" and come back as "0.50".
tString margin_text(int32_t twips) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%5.2f", static_cast<double>(twips) / kTwipsPerInch);
  return tString(trimmed(std::string(buffer).substr(0, 5)).c_str());
}

// Works on the trimmed text, one character at a time, and drops what does not fit instead of
// refusing the whole. "1.234" has its point at 1, so the "4" at 4 is three places on and goes: the
// result is "1.23" with caret 4. As nothing before the first dropped character is missing, its
// index is also a valid place in the filtered text.
tMarginFilter filter_margin_text(const tStr& text) {
  const std::string scanned = trimmed(text.Str());
  std::string kept;
  tMarginFilter result;
  int32_t lastPoint = -1;  // every point met counts, also a dropped one
  for (int32_t index = 0; index < static_cast<int32_t>(scanned.size()); ++index) {
    const char c = scanned[static_cast<size_t>(index)];
    bool keep;
    if (index == 0)
      keep = is_digit(c) || c == '.';
    else if (is_digit(c))
      keep = lastPoint < 0 || index - lastPoint <= 2;
    else
      keep = c == '.' && lastPoint < 0;
    if (c == '.') lastPoint = index;
    if (keep)
      kept += c;
    else if (result.caret < 0)
      result.caret = index;
  }
  result.text = tString(kept.c_str());
  return result;
}

// On false, twips is left as it was. 22.75 inches give 32760 and pass; 22.76 give 32774 and fail.
// Refusing negative values also means that no typed text can yield kDefaultMargin.
bool margin_twips(const tStr& text, int16_t& twips) {
  const double inches = std::atof(trimmed(text.Str()).c_str());
  const double value = std::trunc(inches * kTwipsPerInch);
  // Mended: a margin past the 16-bit twips would wrap, down to the "use default" mark.
  if (value > 32767.0 || value < 0.0) return false;
  twips = static_cast<int16_t>(value);
  return true;
}

namespace {
tReportEngine* installed_margins_engine = nullptr;  // not owned
}  // namespace

// Only the pointer is kept, so an installed engine must outlive its use here or be taken out with
// null first.
void set_margins_report_engine(tReportEngine* engine) {
  installed_margins_engine = engine;
}

tReportEngine& margins_report_engine() {
  static tNoReportEngine none;
  return installed_margins_engine != nullptr ? *installed_margins_engine : none;
}

tMarginsDialog::tMarginsDialog(tWindow* owner, tReportEngine& engine)
    : tDialog(tRect{0, 0, 235, 124}, owner) {
  SetText("Margins Setup");
  tDialogControls make(this);
  make.OkCancelHelp(40, 103, 50, 54, make_handler(&tMarginsDialog::OnOk), tStr("Help"));
  make.Group(7, 7, 221, 90, tStr("Margins"));
  make.EndGroup();  // a frame only: the rows stay the dialog's, in its tab order
  struct tRow {
    tSide side;
    const char* label;
    const char* box;
  };
  // Rows are created in the order they are seen, while side picks the array slot, so the screen
  // order and the left, right, top, bottom index order stay independent.
  const tRow rows[] = {{kTop, "Top Margin:", "Use Default Top Margin"},
                       {kLeft, "Left Margin:", "Use Default Left Margin"},
                       {kBottom, "Bottom Margin:", "Use Default Bottom Margin"},
                       {kRight, "Right Margin:", "Use Default Right Margin"}};
  int32_t y = 21;
  for (const tRow& row : rows) {
    make.Label(14, y + 2, 52, 8, tStr(row.label));
    edits_[row.side] = new tEditLine(make.Area(68, y, 26, 12), this);
    edits_[row.side]->SetLimit(5);
    make.Label(98, y + 2, 10, 8, tStr("in"));
    defaults_[row.side] = make.Check(111, y + 1, 112, 10, tStr(row.box),
                                     make_handler(&tMarginsDialog::OnDefaultClick), row.side);
    y += 18;
  }

  if (tAppView* frame = app_view()) frame->BeginWaitCursor(-1);
  const std::string reportFile = program_folder_path() + "/reports/margin.rpt";
  // Job 0 means nothing was opened: the block is skipped and reportDefaults_ keeps its zeros,
  // shown as "0.00". An opened job is closed again right after its margins are read.
  if (const int32_t job = engine.OpenJob(tStr(reportFile.c_str())); job != 0) {
    engine.SelectPrinter(job);
    engine.GetPageMargins(job, reportDefaults_);
    engine.CloseJob(job);
  }
  if (tAppView* frame = app_view()) frame->EndWaitCursor(false);

  // Filled with the default mark beforehand, so that without a main window all four sides start on
  // the report's own margin.
  int16_t stored[4] = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
  if (main_view() != nullptr) main_view()->GetReportMargins(stored);
  for (int32_t side = 0; side < 4; ++side) {
    const bool useDefault = stored[side] == kDefaultMargin;
    edits_[side]->SetText(margin_text(useDefault ? reportDefaults_[side] : stored[side]));
    defaults_[side]->SetCheck(useDefault);
    edits_[side]->Enable(!useDefault);
    // Connected after the first SetText, so the initial text does not pass through OnEditChange.
    edits_[side]->SetChangeHandler(this, make_handler(&tMarginsDialog::OnEditChange), side);
  }
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

bool tMarginsDialog::OnDefaultClick(tClassX*, int32_t side) {
  // Checking the box replaces whatever was typed with the report's margin; unchecking leaves that
  // text in place as the start for editing.
  if (defaults_[side]->GetCheck()) {
    edits_[side]->SetText(margin_text(reportDefaults_[side]));
    edits_[side]->Enable(false);
  } else {
    edits_[side]->Enable(true);
  }
  return true;
}

bool tMarginsDialog::OnEditChange(tClassX*, int32_t side) {
  if (filtering_) return true;
  tEditLine* edit = edits_[side];
  const tString text = edit->GetText();
  // An emptied edit is left alone so that the user can clear it and type anew; OnOk reads an empty
  // text as 0.
  if (text.IsEmpty()) return true;
  const tMarginFilter filtered = filter_margin_text(text);
  if (filtered.text == text) return true;
  // SetText can report a change of its own, and the flag makes that nested call return at once.
  // The caret is set only when a character was dropped, not when just outer blanks went.
  filtering_ = true;
  edit->SetText(filtered.text);
  if (filtered.caret >= 0) edit->SetCaret(filtered.caret);
  filtering_ = false;
  return true;
}

bool tMarginsDialog::OnOk(tClassX*, int32_t) {
  int16_t margins[4] = {};
  // The first margin that is too large ends the loop with a warning and the focus on its edit. The
  // dialog stays open and the main window's margins are untouched, because they are set only after
  // all four sides have converted.
  for (int32_t side = 0; side < 4; ++side) {
    if (defaults_[side]->GetCheck()) {
      margins[side] = kDefaultMargin;
      continue;
    }
    const tString text = edits_[side]->GetText();
    if (!margin_twips(text, margins[side])) {
      tString message;
      if (main_view() != nullptr)
        main_view()->ShowWarning(format_res_string(message, IDS_MARGIN_TOO_LARGE, text));
      edits_[side]->SetFocus();
      return true;
    }
  }
  if (main_view() != nullptr) main_view()->SetReportMargins(margins);
  Accept();
  return true;
}
