#pragma once
// tPreferencesPathDialog: the "Path" page of the Settings sheet: the words with which a
// relationship path between entities is written as a sentence, and the capitalization of the
// entity names in it.

#include <cstdint>

#include "app/settings/preferences_page.h"

class tComboBox;
class tEditComboBox;

// Owner: the sheet. The edits start with the frame's texts; apply copies them back unchanged
// (blanks around an article are part of it) and hands the new syntax to the path sentences.
class tPreferencesPathDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070073;

  explicit tPreferencesPathDialog(tDalvoView* frame);
  ~tPreferencesPathDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  // Rows 0 to 4: first, middle and last article, parent and child phrase.
  tEditLine* GetEdit(int32_t row) const { return edits_[row]; }
  tEditComboBox* GetCapitalizationBox() const { return capitalization_; }

 private:
  tEditLine* edits_[5] = {};  // not counted: children
  tEditComboBox* capitalization_ = nullptr;
};
