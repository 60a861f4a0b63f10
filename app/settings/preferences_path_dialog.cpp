/*
 * Shows the words of the path sentences from the frame's settings and stores them again when the
 * sheet is accepted. The constructor and CanApply each list the same five settings, and edits_
 * ties them together by row, so both lists must keep one order. The settings stay untouched while
 * the page is open; an accepting CanApply writes them and then passes all six values on through
 * set_path_syntax.
 */
#include "app/settings/preferences_path_dialog.h"

#include "app/startup/dalvo_view.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/group_box.h"
#include "model/path.h"

tPreferencesPathDialog::tPreferencesPathDialog(tDalvoView* frame) : tPreferencesPage(frame) {
  tShellSettings& s = frame->Settings();
  // Some captions need more room in this toolkit's font than the layout gives; those controls,
  // and where needed their group, are a few units wider, and their neighbours move along.
  tGroupBox* group = AddGroup("Path Syntax", 7, 7, 133, 122);
  const struct {
    const char* label;
    const tString* text;
  } rows[] = {{"First Article:", &s.first_article},
              {"Middle Article:", &s.middle_article},
              {"Last Article:", &s.last_article},
              {"Parent Phrase:", &s.parent_phrase},
              {"Child Phrase:", &s.child_phrase}};
  int32_t y = 11;
  // The rows stand at y 11, 29, 47, 65 and 83, which leaves y at 101 for the capitalization line
  // below the loop.
  for (int32_t row = 0; row < 5; ++row, y += 18) {
    AddLabel(group, rows[row].label, 7, y + 2, 69, 9);
    edits_[row] = AddEdit(group, *rows[row].text, 78, y, 44, 13);
  }
  AddLabel(group, "Entity Capitalization:", 7, y + 2, 69, 9);
  capitalization_ = new tEditComboBox(DialogUnitsToArea(78, y, 44, 13), group, false, true);
  capitalization_->dropDownCount = 2;
  capitalization_->AddString("ALL");
  capitalization_->AddString("FIRST");
  // Case does not matter here, and whatever is not "FIRST", the default empty text included, shows
  // as "ALL".
  const bool first = tString(s.entity_cap).Upper() == tStr("FIRST");
  capitalization_->SetSelection(capitalization_->FindString(first ? "FIRST" : "ALL", 0, false));
  AddPageButtons();
}

tPreferencesPathDialog::~tPreferencesPathDialog() = default;

bool tPreferencesPathDialog::CanApply(tPropertySheetDialog*, bool accepting) {
  if (!accepting) return true;
  tShellSettings& s = Frame()->Settings();
  tString* texts[] = {&s.first_article, &s.middle_article, &s.last_article, &s.parent_phrase,
                      &s.child_phrase};
  for (int32_t row = 0; row < 5; ++row) *texts[row] = edits_[row]->GetText();
  const int32_t selected = capitalization_->GetSelection();
  // An index of 0 or less stores the empty text, which the constructor shows as "ALL" the next
  // time; "FIRST" is stored by name.
  s.entity_cap = selected > 0 ? capitalization_->GetItemText(selected) : tString();
  set_path_syntax(tPathSyntax{s.first_article, s.middle_article, s.last_article, s.parent_phrase,
                              s.child_phrase, s.entity_cap});
  return true;
}
