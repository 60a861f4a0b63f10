#pragma once
// tMarginsDialog: "Margins Setup", the four page margins of the program's printed reports, each
// a value in inches or the report's own default. The main window keeps them ("report_margins",
// in twips, -32768 for the default); the report print engine tells the defaults. The edit
// filter, the inch texts and the twips are plain functions.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tEditLine;

// The twips value that stands for the report's own margin.
inline constexpr int16_t kDefaultMargin = -32768;

// A margin in inches as the edit shows it: two decimals, at most five characters ("0.50").
tString margin_text(int32_t twips);

// What the filter makes of a margin edit's text: digits with at most one point and two decimals,
// no blanks around. caret is the place of the first character dropped, -1 when none was.
struct tMarginFilter {
  tString text;
  int32_t caret = -1;
};
tMarginFilter filter_margin_text(const tStr& text);

// The typed inches in twips, truncated (a text without a number is 0). False for a margin that
// the 16-bit twips cannot hold (22.76 inches and more).
bool margin_twips(const tStr& text, int16_t& twips);

// The report print engine as the dialog asks it for a report's own margins. The report layer
// provides the real one; tNoReportEngine opens no job, so every default is 0. The report file is
// reports/margin.rpt in the program folder.
class tReportEngine {
 public:
  virtual ~tReportEngine() = default;
  virtual int32_t OpenJob(const tStr& reportFile) = 0;  // 0 when the job cannot be opened
  virtual void SelectPrinter(int32_t job) = 0;          // the main window's printer
  // Left, right, top, bottom in twips.
  virtual bool GetPageMargins(int32_t job, int16_t (&margins)[4]) = 0;
  virtual void CloseJob(int32_t job) = 0;
};
class tNoReportEngine : public tReportEngine {
 public:
  int32_t OpenJob(const tStr&) override { return 0; }
  void SelectPrinter(int32_t) override {}
  bool GetPageMargins(int32_t, int16_t (&)[4]) override { return false; }
  void CloseJob(int32_t) override {}
};

// The engine the dialog asks when its runner names none: the one the main frame installs (not
// owned; null puts back an engine that opens no job).
void set_margins_report_engine(tReportEngine* engine);
tReportEngine& margins_report_engine();

// Owner: its runner. Margins are indexed left, right, top, bottom throughout; the rows stand top,
// left, bottom, right. Invariant: a checked use-default box has its edit disabled.
class tMarginsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070054;
  static constexpr uint16_t kHelpTopic = 1250;
  enum tSide { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

  tMarginsDialog(tWindow* owner, tReportEngine& engine);
  int32_t ClassId() const override { return kClassId; }

  tEditLine* GetEdit(int32_t side) const { return edits_[side]; }
  tCheckBox* GetDefaultBox(int32_t side) const { return defaults_[side]; }
  int16_t GetReportDefault(int32_t side) const { return reportDefaults_[side]; }

  bool OnOk(tClassX*, int32_t);
  bool OnDefaultClick(tClassX*, int32_t side);
  bool OnEditChange(tClassX*, int32_t side);

 private:
  tEditLine* edits_[4] = {};
  tCheckBox* defaults_[4] = {};
  int16_t reportDefaults_[4] = {0, 0, 0, 0};
  bool filtering_ = false;  // the filter's own change of a text is not filtered again
};
