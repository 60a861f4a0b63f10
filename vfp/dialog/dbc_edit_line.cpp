#include "vfp/dialog/dbc_edit_line.h"

#include "platform/win32/message.h"

tDbcEditLine::tDbcEditLine(const tRect& area, tWindow* parent) : tEditLine(area, parent) {}

bool tDbcEditLine::OnKillFocus(tEvent* event) {
  if (IsModified()) {
    // The edit may sit in a group box: its page hears of it through the box's parent.
    if (tWindow* parent = GetParent()) {
      PostMessageA(parent->GetHandle(), kLocationLeft, 0, 0);
      if (tWindow* page = parent->GetParent()) PostMessageA(page->GetHandle(), kLocationLeft, 0, 0);
    }
  }
  return tEditLine::OnKillFocus(event);
}
