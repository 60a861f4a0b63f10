/*
 * Loads a diagram window's display state into controls, gathers the edited state into a
 * tDisplaySettings on OK, and applies such a result to the window. The constructor reads the
 * document's flags and the window's grid, and OnOk only fills settings_, so cancelling changes
 * nothing in the diagram. apply_display_settings is a separate step for the caller, which compares
 * the result with the document's state at that time. The small functions at the top translate
 * between stored numbers and controls and are shared by both directions.
 */
#include "diagram/dialogs/display_settings_dialog.h"

#include <cstdlib>

#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "gui/brush.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "gui/main_view.h"

namespace {

// Indexes into options_; the order must match optionTexts in the constructor, or a box would set
// another box's option.
enum tOption {
  kPhysical = 0,
  kDomains = 1,
  kAncestors = 2,
  kEmbedded = 3,
  kCapitalize = 4,
  kNotNullBold = 5
};

// Text that does not start with a number gives 0, since atol reports no error; no range is checked
// here.
int32_t edit_number(tEditLine* edit) {
  return static_cast<int32_t>(std::atol(edit->GetText().Str()));
}

}  // namespace

// The option bits are masked off before the comparison, so they never hide a mode. For example, 58
// is mode 26 plus kPhysicalNamesBit (32); without the mask bits it is 26, which is index 2.
int32_t display_mode_radio(int32_t boxFlags) {
  const int32_t mode = boxFlags & ~kDisplayOptionMask;
  for (int32_t index = 0; index < 6; ++index)
    if (kDisplayModes[index] == mode) return index;
  return -1;
}

// Several stored values lead to the same choice, so this cannot be undone exactly by
// relation_label_value. The value 22 has bit 0x8 clear and gives a label with title text, the same
// choice as kTitleTextLabel (20). kNoRelationLabel (24) keeps both members false.
tLabelChoice relation_label_choice(int32_t value) {
  tLabelChoice choice;
  if (value == kIntegrityLabel) {
    choice.labelled = true;
    choice.integrity = true;
  } else if (value == kTitleTextLabel) {
    choice.labelled = true;
  } else if (value != kNoRelationLabel) {
    // Values written by other versions: a label unless the "no label" bit is set.
    choice.labelled = (value & 0x8) == 0;
  }
  return choice;
}

// The title text argument has no effect without a label: the result is then 24 whichever radio is
// checked.
int32_t relation_label_value(bool labelled, bool titleText) {
  if (!labelled) return kNoRelationLabel;
  return titleText ? kTitleTextLabel : kIntegrityLabel;
}

// Checking Display replaces a page grid with the ordinary one: shown is true and pageGrid false.
// With Display unchecked, a current page grid stays shown, and without one the grid is hidden.
// Snap and the sizes pass through unchanged in each case.
tDisplayGrid display_settings_grid(bool display, bool snap, int32_t width, int32_t height,
                                   const tDisplayGrid& current) {
  tDisplayGrid grid;
  grid.snap = snap;
  grid.width = width;
  grid.height = height;
  grid.shown = display || current.pageGrid;
  grid.pageGrid = !display && current.pageGrid;
  return grid;
}

tDisplaySettingsDialog::tDisplaySettingsDialog(tWindow* owner, tDisplaySettingsWindow& window)
    : tDialog(tRect{0, 0, 381, 168}, owner) {
  SetText("Display Settings");
  tDialogControls make(this);
  make.Group(7, 7, 118, 118, tStr("Display Mode"));
  const char* modeTexts[] = {"Name",    "Description", "All Fields", "Primary and Foreign Keys",
                             "Indexes", "Views"};
  for (int32_t index = 0; index < 6; ++index)
    modes_[index] = make.Radio(15, 21 + 16 * index, 106, 10, tStr(modeTexts[index]));
  make.Group(131, 7, 125, 118, tStr("Display Options"));
  const char* optionTexts[] = {"Display Physical Attributes",    "Display Domains",
                               "Display Foreign &Keys Ancestor", "Show Embedded Relationships",
                               "Capitalize First Letter",        "Make Not-Null Bold"};
  for (int32_t index = 0; index < 6; ++index)
    options_[index] = make.Check(138, 21 + 16 * index, 114, 10, tStr(optionTexts[index]), nullptr);
  make.Group(261, 7, 113, 54, tStr("Relationships Options"));
  label_ = make.Check(269, 20, 98, 10, tStr("Relationship Label"),
                      make_handler(&tDisplaySettingsDialog::OnLabelClick));
  titleText_ = make.Radio(281, 33, 86, 10, tStr("Title Text"));
  integrity_ = make.Radio(281, 46, 86, 10, tStr("Referential Integrity"));
  make.Group(261, 67, 113, 58, tStr("Grid "));
  gridShown_ = make.Check(269, 81, 44, 10, tStr("Display"), nullptr);
  snap_ = make.Check(316, 81, 54, 10, tStr("Snap to Grid"), nullptr);
  make.EndGroup();
  make.Label(269, 103, 24, 8, tStr("Width:"));
  width_ = new tEditLine(make.Area(294, 101, 20, 12), this);
  width_->SetLimit(3);
  make.Label(319, 103, 26, 8, tStr("Height:"));
  height_ = new tEditLine(make.Area(347, 101, 20, 12), this);
  height_->SetLimit(3);
  make.Group(7, 130, 249, 31, tStr("Color"));
  defaultBackground_ = make.Check(15, 144, 80, 10, tStr("Default Background"),
                                  make_handler(&tDisplaySettingsDialog::OnDefaultBackgroundClick));
  custom_ = make.Push(98, 141, 82, 14, tStr("Custom Background..."),
                      make_handler(&tDisplaySettingsDialog::OnCustomBackground));
  shadow_ = make.Check(188, 144, 60, 10, tStr("Shadow"), nullptr);
  make.EndGroup();
  ok_ = make.OkCancelHelp(261, 145, 35, 39, make_handler(&tDisplaySettingsDialog::OnOk));

  tErd* document = window.GetSettingsDocument();
  // Without a document the flags are 0, which matches none of the modes, so no mode radio is
  // checked.
  const int32_t flags = document != nullptr ? document->GetBoxFlags() : 0;
  // A mode outside the table gives -1, which must not be used as an index; the radios then all
  // stay clear.
  const int32_t radio = display_mode_radio(flags);
  if (radio >= 0) modes_[radio]->SetCheck(true);
  // OK with no mode chosen keeps the current one.
  settings_.mode = flags & ~kDisplayOptionMask;
  options_[kPhysical]->SetCheck((flags & kPhysicalNamesBit) != 0);
  options_[kAncestors]->SetCheck((flags & kAncestorsBit) != 0);
  if (document != nullptr) {
    options_[kDomains]->SetCheck(document->GetDisplayDomains());
    options_[kEmbedded]->SetCheck(document->GetShowEmbeddedRelations());
    options_[kCapitalize]->SetCheck(document->GetCapitalize());
    options_[kNotNullBold]->SetCheck(document->GetNotNullBold());
    shadow_->SetCheck(document->GetShadow());
    // A title text or integrity radio is checked even for an unlabelled diagram, so one is already
    // chosen if the user turns the label on.
    const tLabelChoice choice = relation_label_choice(document->GetRelationFlags());
    label_->SetCheck(choice.labelled);
    (choice.integrity ? integrity_ : titleText_)->SetCheck(true);
    tBrush* background = document->GetBackgroundBrush();
    // The colour is kept even while the default background is in use, as the starting colour for
    // the chooser.
    settings_.background = background != nullptr ? background->GetColor() : tErd::kDefaultBackground;
    defaultBackground_->SetCheck(!document->HasCustomBackground());
  }
  // Both dependent states are set here directly from the boxes just loaded; later clicks go
  // through the handlers, which apply the same rules.
  SyncLabelRadios();
  custom_->Enable(!defaultBackground_->GetCheck());
  const tDisplayGrid grid = window.GetDisplayGrid();
  // A page grid shows as an unchecked box. That pairs with display_settings_grid, which keeps the
  // page grid when the box is left unchecked.
  gridShown_->SetCheck(grid.shown && !grid.pageGrid);
  snap_->SetCheck(grid.snap);
  width_->SetText(tString(static_cast<long>(grid.width)));
  height_->SetText(tString(static_cast<long>(grid.height)));
  SetHelpTopic(kHelpTopic);
  if (owner != nullptr) CenterInParent();
}

// The radios are only enabled or disabled; their check marks stay, so turning the label off and on
// again brings back the earlier choice.
void tDisplaySettingsDialog::SyncLabelRadios() {
  const bool labelled = label_->GetCheck();
  titleText_->Enable(labelled);
  integrity_->Enable(labelled);
}

bool tDisplaySettingsDialog::OnLabelClick(tClassX*, int32_t) {
  SyncLabelRadios();
  return true;
}

bool tDisplaySettingsDialog::OnDefaultBackgroundClick(tClassX*, int32_t) {
  custom_->Enable(!defaultBackground_->GetCheck());
  return true;
}

bool tDisplaySettingsDialog::OnCustomBackground(tClassX*, int32_t) {
  if (main_view() == nullptr) return true;
  const COLORREF chosen = main_view()->ChooseCustomColor(this, settings_.background);
  // The value -1 means no colour was chosen, so the previous one stays. A chosen colour lives in
  // settings_ at once but reaches the diagram only through apply_display_settings.
  if (chosen != static_cast<COLORREF>(-1)) settings_.background = chosen;
  return true;
}

// Copies the controls into settings_ before accepting, so GetSettings is complete when the runner
// looks at it. The background colour is not read here because OnCustomBackground has stored it
// already.
bool tDisplaySettingsDialog::OnOk(tClassX*, int32_t) {
  for (int32_t index = 0; index < 6; ++index) {
    if (modes_[index]->GetCheck()) {
      settings_.mode = kDisplayModes[index];
      break;
    }
  }
  settings_.physical = options_[kPhysical]->GetCheck();
  settings_.domains = options_[kDomains]->GetCheck();
  settings_.ancestors = options_[kAncestors]->GetCheck();
  settings_.embeddedRelations = options_[kEmbedded]->GetCheck();
  settings_.capitalize = options_[kCapitalize]->GetCheck();
  settings_.notNullBold = options_[kNotNullBold]->GetCheck();
  settings_.shadow = shadow_->GetCheck();
  settings_.defaultBackground = defaultBackground_->GetCheck();
  settings_.gridShown = gridShown_->GetCheck();
  settings_.snap = snap_->GetCheck();
  settings_.gridWidth = edit_number(width_);
  settings_.gridHeight = edit_number(height_);
  settings_.relationLabel = relation_label_value(label_->GetCheck(), titleText_->GetCheck());
  Accept();
  return true;
}

void apply_display_settings(tDisplaySettingsWindow& window, const tDisplaySettings& settings,
                            int32_t& mainOptionBits) {
  tErd* document = window.GetSettingsDocument();
  if (document == nullptr) return;
  // The flags are taken once, before SetDisplayOption sends new ones, so both option tests compare
  // with the state before this change.
  const int32_t flags = document->GetBoxFlags();
  // Exclusive or flips just this bit. With flags 58, main bits 0x20 and the box cleared, the main
  // bits become 0 and the value sent below is the mode, 26, alone.
  if (settings.physical != ((flags & kPhysicalNamesBit) != 0)) mainOptionBits ^= kPhysicalNamesBit;
  if (settings.ancestors != ((flags & kAncestorsBit) != 0)) mainOptionBits ^= kAncestorsBit;
  window.SetDisplayOption(kErdEntity, settings.mode | mainOptionBits);
  if (main_view() != nullptr) main_view()->RefreshDisplayModeButtons();
  // The document offers toggles for these options, not setters, so each is called only on a
  // difference; an unconditional call would reverse an option the user left alone.
  if (settings.domains != document->GetDisplayDomains()) document->ToggleDomains();
  if (settings.capitalize != document->GetCapitalize()) document->ToggleCapitalize();
  if (settings.embeddedRelations != document->GetShowEmbeddedRelations()) document->ToggleEmbeddedRelations();
  if (settings.shadow != document->GetShadow()) document->ToggleShadow();
  if (settings.notNullBold != document->GetNotNullBold()) document->ToggleNotNullBold();
  if (settings.defaultBackground)
    document->UseDefaultBackground();
  else
    document->SetBackgroundColor(settings.background);
  // Mended: a diagram's own relationship value (22 by default) is not one of the three the
  // dialog writes, so OK with the label choice untouched used to rewrite it and change the lines;
  // the value is sent only when the choice differs from what the diagram shows.
  if (!(relation_label_choice(settings.relationLabel) ==
        relation_label_choice(document->GetRelationFlags()))) {
    // Relations and subcategories get the same value, so their lines follow one label choice.
    window.SetDisplayOption(kErdRelation, settings.relationLabel);
    window.SetDisplayOption(kErdSubCategory, settings.relationLabel);
  }
  // The window's current grid is needed for its pageGrid state, which the settings do not carry.
  const tDisplayGrid grid = display_settings_grid(settings.gridShown, settings.snap, settings.gridWidth,
                                                  settings.gridHeight, window.GetDisplayGrid());
  window.SetPrintLayout(grid.snap, grid.width, grid.height, grid.shown, grid.pageGrid);
}
