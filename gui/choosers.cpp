/*
 * Runs the system's colour and font dialogs and turns their answers into a colour number or a
 * newly made tFont. Both font choosers go through run_font_dialog and differ in whether the
 * effects part and a colour take part. A cancelled dialog and one that fails to open look the same
 * to the caller: -1 or null.
 */
#include "gui/choosers.h"

#include "gui/font.h"
#include "gui/window.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/gdi.h"

namespace {

// The custom colours of the program, kept for the whole run.
COLORREF* program_colors() {
  static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return colors;
}

tFont* run_font_dialog(tWindow* owner, tFont* initial, uint32_t options, bool effects, int32_t* colour) {
  LOGFONTA description{};
  CHOOSEFONTA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner ? owner->GetHandle() : nullptr;
  dialog.lpLogFont = &description;
  dialog.Flags = CF_SCREENFONTS;
  if (initial) {
    if (const LOGFONTA* given = initial->GetLogFont()) {
      // The dialog writes the choice back into this structure, so it works on a copy and the
      // initial font's own description stays as it was.
      description = *given;
      dialog.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
  }
  if (options & kFontScalableOnly) dialog.Flags |= CF_SCALABLEONLY;
  if (options & kFontFixedPitchOnly) dialog.Flags |= CF_FIXEDPITCHONLY;
  if (effects) {
    dialog.Flags |= CF_EFFECTS;
    dialog.rgbColors = *colour == -1 ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(*colour);
  }
  // Leaving here keeps the caller's colour unchanged, because it is written only after a confirmed
  // choice.
  if (!ChooseFontA(&dialog)) return nullptr;
  if (effects) *colour = static_cast<int32_t>(dialog.rgbColors);
  return new tFont(description);
}

}  // namespace

int32_t pick_color(tWindow* owner, int32_t initial, COLORREF* customColors) {
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner ? owner->GetHandle() : nullptr;
  dialog.lpCustColors = customColors ? customColors : program_colors();
  dialog.Flags = customColors ? CC_FULLOPEN : CC_PREVENTFULLOPEN;
  if (initial != -1) {
    dialog.rgbResult = static_cast<COLORREF>(initial);
    dialog.Flags |= CC_RGBINIT;
  }
  if (!ChooseColorA(&dialog)) return -1;
  // The mask keeps the 24 colour bits, so a chosen colour is never negative and cannot be taken
  // for the -1 of a cancel: white comes back as 16777215.
  return static_cast<int32_t>(dialog.rgbResult & 0xFFFFFF);
}

tFont* pick_font(tWindow* owner, tFont* initial, uint32_t options) {
  return run_font_dialog(owner, initial, options, false, nullptr);
}

tFont* choose_font(tWindow* owner, int32_t& colour, tFont* initial, uint32_t options) {
  // With options of 8 the effects are off, and colour is then neither read nor written.
  return run_font_dialog(owner, initial, options, (options & kFontNoEffects) == 0, &colour);
}
