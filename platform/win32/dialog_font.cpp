// ChooseFontA over QFontDialog. Sizes are points at 96 pixels per inch, like every font of the
// layer, so a chosen font creates the same font again.

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <cmath>
#include <cstring>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/test_seam.h"

using namespace win32;

namespace {

// What the caller's LOGFONT stands for: the Qt font it is drawn with and its size in tenths of
// a point.
struct tInitialFont {
  QFont font;
  int tenths = 100;
};

// Builds the font for real and measures it, because lfHeight may hold a cell height, a character
// height or 0; the metrics give one kind of size for all three cases. If the device context is not
// found, the default QFont stays.
tInitialFont initial_font(const LOGFONTA& logFont) {
  tInitialFont initial;
  HFONT font = CreateFontIndirectA(&logFont);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  if (tDeviceContext* context = find_dc(dc)) initial.font = dc_font(*context);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The old object goes back first, since a font should not be deleted while a device context
  // still has it selected.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  // Height without internal leading is the character height, the value hand_back stores negated.
  // With tmHeight 16 and leading 3, 13 pixels give 97.5, rounded to 98 tenths, and hand_back turns
  // 98 into -13 again.
  const int pixels = metrics.tmHeight - metrics.tmInternalLeading;
  if (pixels > 0) initial.tenths = static_cast<int>(std::lround(pixels * 720.0 / 96.0));
  initial.font.setPointSizeF(initial.tenths / 10.0);
  initial.font.setUnderline(logFont.lfUnderline != 0);
  initial.font.setStrikeOut(logFont.lfStrikeOut != 0);
  return initial;
}

// Fills the caller's records from the choice.
void hand_back(CHOOSEFONTA& dialog, const std::string& face, int tenths, int weight, bool italic,
               bool underline, bool strikeOut, bool fixedPitch) {
  LOGFONTA& logFont = *dialog.lpLogFont;
  // A negative height means character height, so leading does not count: 120 tenths give -16.
  logFont.lfHeight = -static_cast<LONG>(std::lround(tenths * 96.0 / 720.0));
  logFont.lfWidth = 0;
  logFont.lfWeight = weight;
  logFont.lfItalic = italic ? 1 : 0;
  // Without CF_EFFECTS the caller's underline and strike-out stay as they were.
  if (dialog.Flags & CF_EFFECTS) {
    logFont.lfUnderline = underline ? 1 : 0;
    logFont.lfStrikeOut = strikeOut ? 1 : 0;
  }
  logFont.lfPitchAndFamily = fixedPitch ? FIXED_PITCH : DEFAULT_PITCH;
  // face is a separate string, so clearing the field cannot destroy it even when it was read from
  // this same field.
  std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
  copy_text(face, logFont.lfFaceName, LF_FACESIZE);
  dialog.iPointSize = tenths;
  // A weight of 600 still reports REGULAR_FONTTYPE; BOLD_FONTTYPE starts at 700.
  dialog.nFontType =
      static_cast<WORD>(SCREEN_FONTTYPE | (weight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                        (italic ? ITALIC_FONTTYPE : 0));
}

}  // namespace

BOOL ChooseFontA(LPCHOOSEFONTA dialog) {
  // Clearing the error first lets a caller tell a cancel (FALSE with error 0) from a bad call
  // (FALSE with CDERR_INITIALIZATION).
  set_dialog_error(0);
  if (dialog == nullptr || dialog->lpLogFont == nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  LOGFONTA& logFont = *dialog->lpLogFont;
  const bool given = (dialog->Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  tScriptedAnswer answer;
  if (win32_scripted_dialog("ChooseFont", "", given ? logFont.lfFaceName : "", dialog->Flags, answer)) {
    if (answer.result == 0) return FALSE;
    // The scripted numbers are, in order, tenths of a point, weight, italic, underline, strike-out
    // and colour; where the list is shorter, the value passed as otherwise is used.
    const auto number = [&answer](size_t index, int otherwise) {
      return index < answer.numbers.size() ? static_cast<int>(answer.numbers[index]) : otherwise;
    };
    const int tenths = number(0, given ? initial_font(logFont).tenths : 100);
    const std::string face = !answer.texts.empty() ? answer.texts.front() : std::string(logFont.lfFaceName);
    // A weight of 0 means "don't care" and becomes FW_NORMAL. The low two bits of lfPitchAndFamily
    // hold the pitch.
    hand_back(*dialog, face, tenths, number(1, given && logFont.lfWeight != 0 ? logFont.lfWeight : FW_NORMAL),
              number(2, given ? logFont.lfItalic : 0) != 0, number(3, given ? logFont.lfUnderline : 0) != 0,
              number(4, given ? logFont.lfStrikeOut : 0) != 0, (logFont.lfPitchAndFamily & 3) == FIXED_PITCH);
    if ((dialog->Flags & CF_EFFECTS) && answer.numbers.size() > 5)
      dialog->rgbColors = static_cast<COLORREF>(answer.numbers[5]) & 0x00FFFFFFu;
    return TRUE;
  }

  win32_ensure_application();
  QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
  if (dialog->Flags & CF_FIXEDPITCHONLY) options |= QFontDialog::MonospacedFonts;
  if (dialog->Flags & (CF_SCALABLEONLY | CF_TTONLY)) options |= QFontDialog::ScalableFonts;
  const tInitialFont initial =
      given ? initial_font(logFont) : tInitialFont{QFont("Liberation Sans", 10), 100};
  QFontDialog box(initial.font);
  box.setOptions(options);
  box.setWindowTitle("Font");
  // Qt's dialog has no colour choice of its own: with effects a button opens the colour dialog.
  QColor colour = to_qcolor(dialog->rgbColors & 0x00FFFFFFu);
  if (dialog->Flags & CF_EFFECTS) {
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
      QPushButton* pick = buttons->addButton("&Color...", QDialogButtonBox::ActionRole);
      // The captured references stay valid because box runs modally inside this function. A
      // cancelled colour dialog returns an invalid colour, and the earlier one is kept.
      QObject::connect(pick, &QPushButton::clicked, &box, [&box, &colour] {
        const QColor chosen =
            QColorDialog::getColor(colour, &box, "Color", QColorDialog::DontUseNativeDialog);
        if (chosen.isValid()) colour = chosen;
      });
    }
  }
  // Cancel leaves before the first write to the caller's records, so a colour picked meanwhile is
  // dropped too.
  if (run_modal_dialog(box, dialog->hwndOwner) != QDialog::Accepted) return FALSE;
  if (dialog->Flags & CF_EFFECTS) dialog->rgbColors = from_qrgb(colour.rgb());
  const QFont chosen = box.selectedFont();
  // The caller's face stays when it is the one chosen (a Windows face drawn with its stand-in).
  std::string face = chosen.family().toStdString();
  if (given && chosen.family() == initial.font.family()) face = logFont.lfFaceName;
  // 10.5 points become 105 tenths, which hand_back stores as a height of -14.
  const int tenths = static_cast<int>(std::lround(chosen.pointSizeF() * 10.0));
  hand_back(*dialog, face, tenths, chosen.weight(), chosen.italic(), chosen.underline(), chosen.strikeOut(),
            QFontDatabase::isFixedPitch(chosen.family()));
  return TRUE;
}
