#pragma once
// tPreferencesPage: what every page of the Settings sheet shares. A page is 285 by 199 dialog
// units, carries its own OK, Cancel and Help buttons in one row at the bottom (the sheet has no
// buttons), and is made from controls placed in dialog units; a control whose parent is a group
// box is placed relative to the box. OK asks the sheet to accept (every page applies, in tab
// order), Cancel closes the sheet, Help shows the topic of the page shown.

#include <cstdint>

#include "foundation/string.h"
#include "gui/handler.h"
#include "gui/property_sheet.h"

class tCheckBox;
class tDalvoView;
class tEditLine;
class tGroupBox;
class tPushButton;
class tRadioButton;
class tTextBox;

// Owner: the sheet it is added to (made with the main frame as parent, then moved into the
// sheet's tab strip). Holds no reference on the frame: the frame outlives every sheet.
class tPreferencesPage : public tTabDialog {
 public:
  static constexpr int32_t kWidth = 285;
  static constexpr int32_t kHeight = 199;

  explicit tPreferencesPage(tDalvoView* frame);

  tDalvoView* Frame() const { return frame_; }
  tPushButton* GetOkButton() const { return ok_; }
  tPushButton* GetCancelButton() const { return cancel_; }

 protected:
  // Controls in dialog units; parent is the page or one of its group boxes.
  tGroupBox* AddGroup(const tStr& caption, int32_t x, int32_t y, int32_t width, int32_t height);
  tCheckBox* AddCheckBox(tWindow* parent, const tStr& caption, int32_t x, int32_t y, int32_t width,
                         int32_t height, bool checked);
  tRadioButton* AddRadioButton(tWindow* parent, const tStr& caption, int32_t x, int32_t y, int32_t width,
                               int32_t height);
  tTextBox* AddLabel(tWindow* parent, const tStr& caption, int32_t x, int32_t y, int32_t width,
                     int32_t height);
  // limit 0 leaves the edit's length free.
  tEditLine* AddEdit(tWindow* parent, const tStr& text, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t limit = 0);
  tPushButton* AddButton(tWindow* parent, const tStr& caption, int32_t x, int32_t y, int32_t width,
                         int32_t height, tHandler handler);
  // The row of "&OK" (the default button), "Cancel" and "&Help" at y 178.
  void AddPageButtons();

  bool OnOkButton(tClassX*, int32_t);
  bool OnCancelButton(tClassX*, int32_t);
  bool OnHelpButton(tClassX*, int32_t);

 private:
  tRect Area(int32_t x, int32_t y, int32_t width, int32_t height);

  tDalvoView* frame_;
  tPushButton* ok_ = nullptr;  // not counted: children
  tPushButton* cancel_ = nullptr;
};

// The decimal number of an edit's text (leading blanks, an optional sign, the digits; 0 without
// digits), kept within minimum and maximum.
int32_t edit_number(tEditLine* edit, int32_t minimum, int32_t maximum);
