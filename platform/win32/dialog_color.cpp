// ChooseColorA over QColorDialog, with the caller's 16 custom colours as the dialog's own.

#include <QColorDialog>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/test_seam.h"

using namespace win32;

namespace {

constexpr int kCustomColours = 16;

}  // namespace

BOOL ChooseColorA(LPCHOOSECOLORA dialog) {
  set_dialog_error(0);
  if (dialog == nullptr || dialog->lpCustColors == nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  const COLORREF initial = (dialog->Flags & CC_RGBINIT) ? dialog->rgbResult & 0x00FFFFFFu : RGB(0, 0, 0);
  tScriptedAnswer answer;
  if (win32_scripted_dialog("ChooseColor", "", "", dialog->Flags, answer)) {
    if (answer.result == 0 || answer.numbers.empty()) return FALSE;
    dialog->rgbResult = static_cast<COLORREF>(answer.numbers[0]) & 0x00FFFFFFu;
    for (size_t index = 1; index < answer.numbers.size() && index <= kCustomColours; ++index)
      dialog->lpCustColors[index - 1] = static_cast<COLORREF>(answer.numbers[index]) & 0x00FFFFFFu;
    return TRUE;
  }

  win32_ensure_application();
  // The custom colours of Qt's dialog are program-wide: load the caller's before, read them after.
  for (int index = 0; index < kCustomColours; ++index)
    QColorDialog::setCustomColor(index, to_qcolor(dialog->lpCustColors[index]));
  QColorDialog box(to_qcolor(initial));
  box.setOption(QColorDialog::DontUseNativeDialog);
  box.setWindowTitle("Color");
  if (run_modal_dialog(box, dialog->hwndOwner) != QDialog::Accepted) return FALSE;
  dialog->rgbResult = from_qrgb(box.selectedColor().rgb()) & 0x00FFFFFFu;
  for (int index = 0; index < kCustomColours; ++index)
    dialog->lpCustColors[index] = from_qrgb(QColorDialog::customColor(index).rgb()) & 0x00FFFFFFu;
  return TRUE;
}
