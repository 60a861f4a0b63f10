#pragma once
// tCreateEntityDialog: the question of the new-entity command (caption "New Entity"): the name,
// the long name (title), for xBase models the database system, and whether the entity gets a
// numerator primary-key field. It holds no logic beyond the name's length, which follows the
// chosen system; the command checks the values and opens it again until they are valid.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tComboBox;
class tDataModel;
class tEditLine;

// Cuts a text to at most maxBytes bytes without splitting a UTF-8 character; true when it was
// cut.
bool cut_to_bytes(tString& text, int32_t maxBytes);

// Owner: its runner, within one call. Holds the model counted until cleaned up. Invariants:
// dbmsList_ is null for a model whose system is not of the xBase type (its item 1 is "DEFAULT"
// otherwise); nameLimit_ is the byte limit of the name now in force (0: none).
class tCreateEntityDialog : public tDialog {
 public:
  static constexpr uint16_t kHelpTopic = 470;
  static constexpr int32_t kLongNameLimit = 128;

  tCreateEntityDialog(tWindow* parent, tDataModel* model, const tStr& caption);
  void Cleanup() override;

  void SetName(const tStr& name);
  tString GetName();
  void SetLongName(const tStr& longName);
  tString GetLongName();  // the name when empty
  void SetSurrogate(bool on);
  bool GetSurrogate();
  void SelectDbms(const tStr& name);
  tString GetDbms();  // empty for "DEFAULT" and for models that are not xBase

  // Limits the name to the longest entity name of the chosen system (the model's for "DEFAULT"
  // or without a list), cutting a longer name already entered, and saying so.
  void ApplyNameLimit();
  int32_t GetNameLimit() const { return nameLimit_; }

  tComboBox* GetDbmsList() const { return dbmsList_; }
  tEditLine* GetNameEdit() const { return nameEdit_; }
  tEditLine* GetLongNameEdit() const { return longNameEdit_; }
  tCheckBox* GetSurrogateBox() const { return surrogateBox_; }

  bool OnDbmsSelect(tClassX* = nullptr, int32_t = 0);
  bool OnNameChange(tClassX* = nullptr, int32_t = 0);
  bool OnLongNameChange(tClassX* = nullptr, int32_t = 0);
  bool OnOk(tClassX* = nullptr, int32_t = 0);

 private:
  // Cuts the edit line's text to the byte limit, telling the user what the text became.
  void CutEdit(tEditLine* edit, int32_t limit, bool trim);

  tDataModel* model_ = nullptr;  // counted
  tComboBox* dbmsList_ = nullptr;
  tEditLine* nameEdit_ = nullptr;
  tEditLine* longNameEdit_ = nullptr;
  tCheckBox* surrogateBox_ = nullptr;
  int32_t nameLimit_ = 0;
  bool cutting_ = false;  // a cut's own text change is not checked again
};
