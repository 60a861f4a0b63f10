// The "static" class: a text label aligned by SS_LEFT, SS_CENTER or SS_RIGHT.

#include <QLabel>

#include "platform/win32/controls_private.h"

using namespace win32;

namespace {

// Backs a text-label window with a QLabel and keeps that label in step with the window.
// WM_NCCREATE makes the record, WM_CREATE builds the label and attaches it as the record's view,
// and WM_SETTEXT and WM_PAINT later update the view. The window's style is read afresh at each of
// these updates rather than stored.
QString shown_text(HWND handle, LPCSTR text) {
  const QString value = from_utf8(text);
  return (GetWindowLongPtrA(handle, GWL_STYLE) & SS_NOPREFIX) ? value : strip_prefix(value);
}

// The label's alignment from the window's style, which may change after the window is made.
void apply_alignment(HWND handle, QLabel* label) {
  // The two lowest style bits choose the alignment: 1 centres, 2 aligns right, and 0 or 3 fall
  // back to the left.
  const DWORD align = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE)) & 0x3;
  const Qt::Alignment horizontal = align == SS_CENTER  ? Qt::AlignHCenter
                                   : align == SS_RIGHT ? Qt::AlignRight
                                                       : Qt::AlignLeft;
  // This also runs from WM_PAINT, so an unchanged alignment is not set again; setting it would ask
  // for another repaint.
  if (label->alignment() != (horizontal | Qt::AlignTop)) label->setAlignment(horizontal | Qt::AlignTop);
}

}  // namespace

LRESULT win32::static_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  tControl* control = find_control(handle);
  switch (message) {
    case WM_NCCREATE:
      add_control(handle, std::make_unique<tControl>());
      return DefWindowProcA(handle, message, wParam, lParam);
    case WM_CREATE: {
      if (control == nullptr) return -1;
      auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      auto* label = new QLabel(shown_text(handle, create ? create->lpszName : nullptr));
      // Text such as "<b>" must appear as typed, not be read as markup.
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      apply_alignment(handle, label);
      attach_view(*control, label);
      control->creating = false;
      apply_control_colors(*control, WM_CTLCOLORSTATIC);
      return 0;
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(handle, message, wParam, lParam);
      if (control != nullptr)
        if (auto* label = qobject_cast<QLabel*>(control->view))
          label->setText(shown_text(handle, reinterpret_cast<LPCSTR>(lParam)));
      return result;
    }
    case WM_PAINT:
      if (control != nullptr) {
        // A style change sends no message handled here, so painting picks it up.
        if (auto* label = qobject_cast<QLabel*>(control->view)) apply_alignment(handle, label);
        apply_control_colors(*control, WM_CTLCOLORSTATIC);
      }
      return control_default(handle, message, wParam, lParam);
    default:
      return control_default(handle, message, wParam, lParam);
  }
}
