/*
 * Builds the settings page for what diagrams display: attribute options, relationship labels, grid
 * and print layout. The constructor fills the controls from the frame's settings, the click
 * handlers keep dependent controls in step, and CanApply writes the values back when the sheet is
 * accepted. The grid and the print layout exclude each other on screen, so printLayoutState_
 * remembers the print layout choice while the grid hides it.
 */
#include "app/settings/preferences_display_dialog.h"

#include "app/startup/dalvo_view.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/group_box.h"

namespace {

// "display_relation_label": no label, the relationship's title text, its referential integrity.
constexpr int32_t kNoLabel = 0;
constexpr int32_t kTitleLabel = 2;
constexpr int32_t kIntegrityLabel = 4;

}  // namespace

tPreferencesDisplayDialog::tPreferencesDisplayDialog(tDalvoView* frame) : tPreferencesPage(frame) {
  const tShellSettings& s = frame->Settings();
  // Some captions need more room in this toolkit's font than the layout gives; those controls,
  // and where needed their group, are a few units wider, and their neighbours move along.
  tGroupBox* display = AddGroup("Display Options", 7, 7, 131, 98);
  const struct {
    const char* caption;
    bool value;
    int32_t y;
  } options[] = {{"Display Physical Attributes", s.display_physical, 11},
                 {"Display Domains", s.display_domains, 25},
                 {"Display FK Ancestor", s.display_ancestor, 39},
                 {"Show Embedded Relationships", s.display_embedded, 52},
                 {"Capitalize First Letter", s.display_capitalize, 66},
                 {"Make Not-Null Bold", s.display_nulls_bold, 81}};
  // The position in this table is the index into options_, and CanApply lists the same six
  // settings in the same order. Moving a row here alone would store one box's state in another
  // setting.
  for (int32_t at = 0; at < 6; ++at)
    options_[at] = AddCheckBox(display, options[at].caption, 7, options[at].y, 122, 10, options[at].value);

  tGroupBox* relations = AddGroup("Relationship Options", 142, 7, 118, 56);
  label_ = AddCheckBox(relations, "Relationship Label", 7, 11, 81, 10, s.display_relation_label != kNoLabel);
  label_->SetHandler(this, make_handler(&tPreferencesDisplayDialog::OnLabelClicked), 0);
  titleText_ = AddRadioButton(relations, "Title Text", 16, 25, 50, 10);
  integrity_ = AddRadioButton(relations, "Referential Integrity", 16, 39, 84, 10);
  // A stored value other than 4 selects Title Text. With a stored 0 the label box is off but Title
  // Text is already chosen, so ticking the box and accepting stores 2.
  titleText_->SetCheck(s.display_relation_label != kIntegrityLabel);
  integrity_->SetCheck(s.display_relation_label == kIntegrityLabel);

  tGroupBox* grid = AddGroup("Grid ", 142, 65, 118, 51);
  grid_ = AddCheckBox(grid, "Display", 7, 13, 43, 10, s.show_grid);
  grid_->SetHandler(this, make_handler(&tPreferencesDisplayDialog::OnGridClicked), 0);
  snap_ = AddCheckBox(grid, "Snap to Grid", 52, 13, 61, 10, s.snap_to_grid);
  AddLabel(grid, "Width:", 7, 32, 22, 9);
  gridX_ = AddEdit(grid, tString(static_cast<long>(s.grid_x)), 30, 30, 20, 13, 3);
  AddLabel(grid, "Height:", 56, 32, 25, 9);
  gridY_ = AddEdit(grid, tString(static_cast<long>(s.grid_y)), 82, 30, 20, 13, 3);

  tGroupBox* show = AddGroup("Show", 7, 112, 131, 28);
  titleBox_ = AddCheckBox(show, "Title Box", 7, 11, 48, 10, s.title_box);
  printLayout_ = AddCheckBox(show, "Print Layout", 65, 11, 59, 10, s.show_printer_grid);
  printLayout_->SetHandler(this, make_handler(&tPreferencesDisplayDialog::OnPrintLayoutClicked), 0);
  AddPageButtons();

  // Set before OnGridClicked runs below, which puts this state back into the box when the grid is
  // off. Both handlers are called directly so that the controls start out enabled or disabled to
  // match the settings.
  printLayoutState_ = s.show_printer_grid;
  OnLabelClicked(nullptr, 0);
  OnGridClicked(nullptr, 0);
}

tPreferencesDisplayDialog::~tPreferencesDisplayDialog() = default;

bool tPreferencesDisplayDialog::OnLabelClicked(tClassX*, int32_t) {
  const bool on = label_->GetCheck();
  titleText_->Enable(on);
  integrity_->Enable(on);
  return true;
}

bool tPreferencesDisplayDialog::OnGridClicked(tClassX*, int32_t) {
  // Turning the grid on clears and disables the print layout box but leaves printLayoutState_
  // alone. If the box was ticked before, turning the grid off again ticks it again.
  if (grid_->GetCheck()) {
    printLayout_->SetCheck(false);
    printLayout_->Enable(false);
  } else {
    printLayout_->Enable(true);
    printLayout_->SetCheck(printLayoutState_);
  }
  return true;
}

bool tPreferencesDisplayDialog::OnPrintLayoutClicked(tClassX*, int32_t) {
  printLayoutState_ = printLayout_->GetCheck();
  return true;
}

bool tPreferencesDisplayDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  if (!accepting) return true;
  tShellSettings& s = Frame()->Settings();
  bool* options[] = {&s.display_physical, &s.display_domains,    &s.display_ancestor,
                     &s.display_embedded, &s.display_capitalize, &s.display_nulls_bold};
  for (int32_t at = 0; at < 6; ++at) *options[at] = options_[at]->GetCheck();
  s.display_relation_label = !label_->GetCheck()      ? kNoLabel
                             : titleText_->GetCheck() ? kTitleLabel
                                                      : kIntegrityLabel;
  s.title_box = titleBox_->GetCheck();
  // Taken from the remembered state, not from the box, which is shown cleared while the grid is
  // on; reading the box would lose the user's choice.
  s.show_printer_grid = printLayoutState_;
  s.show_grid = grid_->GetCheck();
  s.snap_to_grid = snap_->GetCheck();
  // Mended: the spacing is kept within the bounds the settings load gives it; a spacing of 0 or
  // less would reach the snapping code as a divisor.
  s.grid_x = edit_number(gridX_, kMinimumGrid, kMaximumGrid);
  s.grid_y = edit_number(gridY_, kMinimumGrid, kMaximumGrid);
  return true;
}
