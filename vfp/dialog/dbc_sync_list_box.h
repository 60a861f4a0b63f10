#pragma once
// tDbcSyncListBox: the discrepancy list of the container synchronisation dialog, owner-drawn in
// its four columns with the action column in the colour the dialog gives for the action (the
// system's highlight text colour on selected rows).
//
// Owner: its dialog, which counts it; the list keeps the dialog uncounted.

#include "gui/list_box.h"

class tDbcSyncDialog;

class tDbcSyncListBox : public tMultiListBox {
 public:
  tDbcSyncListBox(const tRect& area, tWindow* parent, tDbcSyncDialog* dialog);
  bool OnDrawItem(tEvent* event) override;

 private:
  tDbcSyncDialog* dialog_;
};
