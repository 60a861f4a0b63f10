// PrintDlgA and PageSetupDlgA. The layer's printers are the PDF printer (printer.h) and the
// machine's printers through Qt Print Support: the dialogs choose the printer, copies, the page
// range, the paper, its orientation and margins, hand back the device mode and names, and make
// the printer context.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/common_dialogs_private.h"
#include "platform/win32/gdi_private.h"
#include "platform/win32/printer.h"
#include "platform/win32/test_seam.h"

using namespace win32;

namespace {

// The papers the dialog offers, portrait sizes in millimetres.
struct tPaperSize {
  SHORT code;
  const char* name;
  double widthMm, heightMm;
};
// A4 has to stay first: find_paper falls back to entry 0, and tPage starts from the same paper.
constexpr tPaperSize kPaperSizes[] = {
    {DMPAPER_A4, "A4", 210.0, 297.0},       {DMPAPER_LETTER, "Letter", 215.9, 279.4},
    {DMPAPER_LEGAL, "Legal", 215.9, 355.6}, {DMPAPER_A3, "A3", 297.0, 420.0},
    {DMPAPER_A5, "A5", 148.0, 210.0},
};

// Needed beside find_paper, whose A4 fallback hides whether a code was known. Callers use it to
// keep their present paper when they are given an unknown code.
bool is_known_paper(SHORT code) {
  for (const tPaperSize& paper : kPaperSizes)
    if (paper.code == code) return true;
  return false;
}

// The paper of the code; a code the dialog does not offer is A4.
const tPaperSize& find_paper(SHORT code) {
  for (const tPaperSize& paper : kPaperSizes)
    if (paper.code == code) return paper;
  return kPaperSizes[0];
}

// The page a device mode describes (A4 portrait without one).
struct tPage {
  SHORT paper = DMPAPER_A4;
  SHORT orientation = DMORIENT_PORTRAIT;
};

tPage page_of(HGLOBAL devMode) {
  tPage page;
  // A handle that is null, not a global block or too small for a DEVMODEA is not read at all; the
  // defaults stand.
  if (devMode == nullptr || !win32_is_global_block(devMode) || GlobalSize(devMode) < sizeof(DEVMODEA))
    return page;
  if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode))) {
    // A member counts only when its dmFields bit declares it filled in. An unknown paper leaves A4
    // in place, and any orientation but landscape leaves portrait.
    if ((mode->dmFields & DM_PAPERSIZE) && is_known_paper(mode->dmPaperSize)) page.paper = mode->dmPaperSize;
    if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
      page.orientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(devMode);
  }
  return page;
}

// Thousandths of an inch win when both unit flags are set, and also when neither is.
bool in_millimetres(DWORD flags) {
  return (flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0 && !(flags & PSD_INTHOUSANDTHSOFINCHES);
}

// The paper in the dialog's margin units, turned for landscape.
POINT paper_size(DWORD flags, const tPage& page) {
  // A4 portrait gives 21000 by 29700 in hundredths of a millimetre, or 8268 by 11693 in
  // thousandths of an inch (210 / 25.4 * 1000 = 8267.7). Landscape swaps the two before the
  // conversion.
  const tPaperSize& paper = find_paper(page.paper);
  double width = paper.widthMm;
  double height = paper.heightMm;
  if (page.orientation == DMORIENT_LANDSCAPE) std::swap(width, height);
  if (in_millimetres(flags))
    return {static_cast<LONG>(std::lround(width * 100)), static_cast<LONG>(std::lround(height * 100))};
  return {static_cast<LONG>(std::lround(width / 25.4 * 1000)),
          static_cast<LONG>(std::lround(height / 25.4 * 1000))};
}

// The printers the dialog offers: the PDF printer first, then the machine's.
std::vector<std::string> printers_offered() {
  std::vector<std::string> names{kPdfPrinterDevice};
  // A machine printer with the PDF printer's own name is left out, so that name appears once and
  // means the built-in one. The names go to the local 8-bit encoding that the records of the A
  // functions hold.
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    if (name != kPdfPrinterDevice) names.push_back(name.toLocal8Bit().toStdString());
  return names;
}

// The device a DEVNAMES block names; the PDF printer without one.
std::string device_of(HGLOBAL devNames) {
  const std::string device = win32_dev_names_device(devNames);
  return device.empty() ? std::string(kPdfPrinterDevice) : device;
}

// The mode stays locked while CreateDCA reads it. The driver name is the same for every printer;
// the device name tells them apart. The context goes to the caller, who has to delete it.
HDC make_printer_dc(HGLOBAL devMode, const std::string& device) {
  auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode));
  HDC dc = CreateDCA(kPdfPrinterDriver, device.c_str(), nullptr, mode);
  if (mode != nullptr) GlobalUnlock(devMode);
  return dc;
}

// The choices of the print dialog.
struct tPrintChoice {
  int copies = 1;
  DWORD flags = 0;  // PD_SELECTION, PD_PAGENUMS, PD_COLLATE, PD_PRINTTOFILE
  int fromPage = 0;
  int toPage = 0;
  std::string device = kPdfPrinterDevice;
};
// The Flags bits the user can change. PrintDlgA replaces just these and keeps the caller's other
// bits. With neither PD_SELECTION nor PD_PAGENUMS set, the choice is all pages.
constexpr DWORD kChoiceFlags = PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE;

// Shows the dialog with the values in choice and writes them back only after OK, so a cancel
// leaves choice as it was.
bool ask_print(const PRINTDLGA& dialog, tPrintChoice& choice) {
  win32_ensure_application();
  QDialog box;
  box.setWindowTitle((dialog.Flags & PD_PRINTSETUP) ? "Print Setup" : "Print");
  auto* layout = new QVBoxLayout(&box);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* printer = new QComboBox;
  for (const std::string& name : printers_offered()) {
    printer->addItem(QString::fromLocal8Bit(name.c_str()));
    // The index is that of the item just added. If no name matches, the combo box stays on its
    // first item, the PDF printer.
    if (name == choice.device) printer->setCurrentIndex(printer->count() - 1);
  }
  form->addRow("&Name:", printer);
  auto* copies = new QSpinBox;
  copies->setRange(1, 9999);
  copies->setValue(choice.copies);
  form->addRow("Number of &copies:", copies);
  auto* collate = new QCheckBox("C&ollate");
  collate->setChecked(choice.flags & PD_COLLATE);
  form->addRow(QString(), collate);
  auto* all = new QRadioButton("&All");
  auto* selection = new QRadioButton("S&election");
  auto* pages = new QRadioButton("&Pages");
  auto* from = new QSpinBox;
  auto* to = new QSpinBox;
  // Limits of 0 mean none were given: nMinPage 0 and nMaxPage 0 give a range of 1 to 9999. A
  // maximum below the minimum is ignored in the same way.
  const int lowest = dialog.nMinPage > 0 ? dialog.nMinPage : 1;
  const int highest = dialog.nMaxPage >= lowest ? dialog.nMaxPage : 9999;
  for (QSpinBox* page : {from, to}) page->setRange(lowest, highest);
  from->setValue(std::clamp(choice.fromPage, lowest, highest));
  to->setValue(std::clamp(choice.toPage, lowest, highest));
  selection->setEnabled(!(dialog.Flags & PD_NOSELECTION));
  pages->setEnabled(!(dialog.Flags & PD_NOPAGENUMS));
  from->setEnabled(pages->isEnabled());
  to->setEnabled(pages->isEnabled());
  (choice.flags & PD_SELECTION ? selection : choice.flags & PD_PAGENUMS ? pages : all)->setChecked(true);
  // Print set-up shows no range rows, but the radio buttons are still set above and read below, so
  // the range choice comes back as it went in.
  if (!(dialog.Flags & PD_PRINTSETUP)) {
    form->addRow("Print range:", all);
    form->addRow(QString(), selection);
    form->addRow(pages, from);
    form->addRow("to:", to);
  }
  auto* toFile = new QCheckBox("Print to fi&le");
  toFile->setChecked(choice.flags & PD_PRINTTOFILE);
  toFile->setEnabled(!(dialog.Flags & PD_DISABLEPRINTTOFILE));
  // A hidden check box is still read after OK, so PD_PRINTTOFILE keeps the state it came with.
  if (!(dialog.Flags & PD_HIDEPRINTTOFILE)) form->addRow(QString(), toFile);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (run_modal_dialog(box, dialog.hwndOwner) != QDialog::Accepted) return false;
  choice.copies = copies->value();
  // Built afresh from the widgets, so a bit the user has switched off really disappears.
  choice.flags = (collate->isChecked() ? PD_COLLATE : 0) | (toFile->isChecked() ? PD_PRINTTOFILE : 0) |
                 (selection->isChecked() ? PD_SELECTION : 0) | (pages->isChecked() ? PD_PAGENUMS : 0);
  choice.fromPage = from->value();
  choice.toPage = to->value();
  // Uses the reverse of the conversion that filled the list, so that the name matches the one in
  // printers_offered.
  choice.device = printer->currentText().toLocal8Bit().toStdString();
  return true;
}

// The sample page of the page set-up dialog, drawn from the margins the user has entered.
class tSampleWidget : public QWidget {
 public:
  explicit tSampleWidget(PAGESETUPDLGA& dialog) : dialog_(dialog) { setMinimumSize(150, 190); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The sample is rendered anew at each paint, so a page paint hook of the caller runs each time
    // as well.
    painter.drawImage(0, 0, page_setup_sample(dialog_, width(), height()));
  }

 private:
  // Refers to the copy ask_margins edits, not to the caller's record. That copy has to outlive the
  // widget.
  PAGESETUPDLGA& dialog_;
};

// Lets the user edit a copy; margins and page are written only after OK. The minimum margins serve
// as lower limits of the entry fields.
bool ask_margins(PAGESETUPDLGA& dialog, RECT& margins, const RECT& minimum, tPage& page) {
  win32_ensure_application();
  const bool millimetres = in_millimetres(dialog.Flags);
  // 12.7 mm correspond to 1270 units and 0.5 in to 500 units.
  const double scale = millimetres ? 100.0 : 1000.0;  // units per shown unit
  const POINT paper = paper_size(dialog.Flags, page);
  // Declared before box, so it is destroyed after box and the sample widget in it, which holds a
  // reference to it.
  PAGESETUPDLGA shown = dialog;
  shown.rtMargin = margins;
  QDialog box;
  box.setWindowTitle("Page Setup");
  auto* layout = new QVBoxLayout(&box);
  auto* sample = new tSampleWidget(shown);
  layout->addWidget(sample);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* papers = new QComboBox;
  for (const tPaperSize& size : kPaperSizes) {
    // The paper code travels as item data, so reading the choice does not depend on the order of
    // the list.
    papers->addItem(size.name, static_cast<int>(size.code));
    if (size.code == page.paper) papers->setCurrentIndex(papers->count() - 1);
  }
  papers->setEnabled(!(dialog.Flags & PSD_DISABLEPAPER));
  form->addRow("Si&ze:", papers);
  auto* orientation = new QComboBox;
  orientation->addItem("Portrait", static_cast<int>(DMORIENT_PORTRAIT));
  orientation->addItem("Landscape", static_cast<int>(DMORIENT_LANDSCAPE));
  orientation->setCurrentIndex(page.orientation == DMORIENT_LANDSCAPE ? 1 : 0);
  orientation->setEnabled(!(dialog.Flags & PSD_DISABLEORIENTATION));
  form->addRow("&Orientation:", orientation);
  // Pointers to members let one loop build the four fields, each with its own side of the RECT and
  // the paper extent it is measured against.
  struct tEdge {
    const char* label;
    LONG RECT::*side;
    LONG RECT::*opposite;
    LONG extent;
  };
  // The handlers below keep references to these entries, so the array has to live until the dialog
  // has closed.
  const tEdge edges[] = {{"&Left:", &RECT::left, &RECT::right, paper.x},
                         {"&Right:", &RECT::right, &RECT::left, paper.x},
                         {"&Top:", &RECT::top, &RECT::bottom, paper.y},
                         {"&Bottom:", &RECT::bottom, &RECT::top, paper.y}};
  std::vector<QDoubleSpinBox*> spins;
  for (const tEdge& edge : edges) {
    auto* spin = new QDoubleSpinBox;
    spin->setDecimals(millimetres ? 1 : 2);
    spin->setSuffix(millimetres ? " mm" : " in");
    // Each margin may take at most half the paper, so opposite margins cannot cross: for A4
    // portrait in millimetres, left and right end at 105.0. PageSetupDlgA limits the values again
    // for the paper finally chosen.
    spin->setRange(minimum.*(edge.side) / scale, edge.extent / scale / 2);
    // Set before the handler is connected, so showing a value does not round the stored one: 1234
    // units appear as 12.3 mm but stay 1234 until the user edits the field.
    spin->setValue(margins.*(edge.side) / scale);
    spin->setEnabled(!(dialog.Flags & PSD_DISABLEMARGINS));
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, sample,
                     [&shown, &edge, sample, scale](double value) {
                       shown.rtMargin.*(edge.side) = static_cast<LONG>(std::lround(value * scale));
                       sample->update();
                     });
    form->addRow(edge.label, spin);
    spins.push_back(spin);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (run_modal_dialog(box, dialog.hwndOwner) != QDialog::Accepted) return false;
  margins = shown.rtMargin;
  page.paper = static_cast<SHORT>(papers->currentData().toInt());
  page.orientation = static_cast<SHORT>(orientation->currentData().toInt());
  return true;
}

}  // namespace

// Writes a fresh DEVMODEA and returns its handle, which may differ from the one passed in, so
// callers must store the result. The old page is read before the block is cleared; an unknown
// paper or orientation argument keeps that page's value.
HGLOBAL win32::fill_dev_mode(HGLOBAL block, SHORT copies, SHORT paper, SHORT orientation) {
  tPage page = page_of(block);
  if (is_known_paper(paper)) page.paper = paper;
  if (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE) page.orientation = orientation;
  // A block that is large enough is reused under the same handle.
  if (block == nullptr || !win32_is_global_block(block) || GlobalSize(block) < sizeof(DEVMODEA))
    block = GlobalAlloc(GHND, sizeof(DEVMODEA));
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
  if (mode == nullptr) return block;
  // The names below are copied without their terminators; these zeros end them.
  std::memset(mode, 0, sizeof *mode);
  std::memcpy(mode->dmDeviceName, kPdfPrinterDevice, std::strlen(kPdfPrinterDevice));
  mode->dmSpecVersion = 0x0401;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
  const tPaperSize& size = find_paper(page.paper);
  mode->dmOrientation = page.orientation;
  mode->dmPaperSize = page.paper;
  // Stored in tenths of a millimetre: Legal gives 2159 by 3556. The size stays the portrait one
  // for landscape too, since dmOrientation carries the turn.
  mode->dmPaperWidth = static_cast<SHORT>(std::lround(size.widthMm * 10));
  mode->dmPaperLength = static_cast<SHORT>(std::lround(size.heightMm * 10));
  std::memcpy(mode->dmFormName, size.name, std::strlen(size.name));
  mode->dmScale = 100;
  mode->dmCopies = std::max<SHORT>(copies, 1);
  mode->dmLogPixels = 96;
  GlobalUnlock(block);
  return block;
}

// Frees the previous block before building the new one, so chosen must not point into that block
// and the old handle is dead afterwards. A null or empty name selects the PDF printer.
HGLOBAL win32::make_dev_names(HGLOBAL previous, const char* chosen) {
  if (previous != nullptr && win32_is_global_block(previous)) GlobalFree(previous);
  const std::string driver = kPdfPrinterDriver;
  const std::string device = chosen != nullptr && *chosen != '\0' ? chosen : kPdfPrinterDevice;
  // Any other printer gives its own name as its port.
  const std::string port = device == kPdfPrinterDevice ? std::string(kPdfPrinterPort) : device;
  // The 3 extra bytes are the terminators of the three strings.
  const size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
  HGLOBAL block = GlobalAlloc(GHND, size);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (bytes == nullptr) return block;
  DEVNAMES names{};
  // Offsets count bytes from the start of the block. The driver name follows the header directly,
  // and each next name starts one byte after the terminator of the one before.
  size_t at = sizeof(DEVNAMES);
  for (const auto& [text, offset] :
       {std::pair{&driver, &names.wDriverOffset}, std::pair{&device, &names.wDeviceOffset},
        std::pair{&port, &names.wOutputOffset}}) {
    *offset = static_cast<WORD>(at);
    std::memcpy(bytes + at, text->c_str(), text->size() + 1);
    at += text->size() + 1;
  }
  names.wDefault = DN_DEFAULTPRN;
  // The header is copied in last, once the loop has filled in its offsets.
  std::memcpy(bytes, &names, sizeof names);
  GlobalUnlock(block);
  return block;
}

// Passes no previous block, so nothing is freed; the new block belongs to the caller.
HGLOBAL win32_dev_names(const char* device) {
  return win32::make_dev_names(nullptr, device);
}

// Gives an empty string for anything that does not hold a readable device name; device_of turns
// that into the PDF printer.
std::string win32_dev_names_device(HGLOBAL devNames) {
  std::string device;
  if (devNames == nullptr || !win32_is_global_block(devNames) || GlobalSize(devNames) < sizeof(DEVNAMES))
    return device;
  const SIZE_T size = GlobalSize(devNames);
  if (const auto* bytes = static_cast<const char*>(GlobalLock(devNames))) {
    DEVNAMES names{};
    std::memcpy(&names, bytes, sizeof names);
    // The offset must point past the header and into the block, and a terminator must follow
    // before the block ends; otherwise building the string would read beyond it.
    if (names.wDeviceOffset >= sizeof names && names.wDeviceOffset < size &&
        std::memchr(bytes + names.wDeviceOffset, '\0', size - names.wDeviceOffset) != nullptr)
      device = bytes + names.wDeviceOffset;
    GlobalUnlock(devNames);
  }
  return device;
}

// One image shared by the whole process: a scripted PageSetupDlgA replaces it and
// win32_grab_page_setup_sample saves it.
QImage& win32::last_page_setup_sample() {
  static QImage sample;
  return sample;
}

BOOL win32_grab_page_setup_sample(const char* pngPath) {
  // The image is null until a scripted page set-up has run, and saving then reports FALSE.
  const QImage& sample = last_page_setup_sample();
  return pngPath != nullptr && !sample.isNull() && sample.save(QString::fromUtf8(pngPath), "PNG") ? TRUE
                                                                                                  : FALSE;
}

// Draws into a memory bitmap through the layer's own GDI calls, because the caller's paint hook
// needs an HDC to draw on. Each part is offered to the hook first and drawn here only if the hook
// declines it.
QImage win32::page_setup_sample(const PAGESETUPDLGA& dialog, int width, int height) {
  // At least 20 pixels, so that the 10 taken off below for the border leave a positive scale.
  width = std::max(width, 20);
  height = std::max(height, 20);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  // The page fits the sample with 5 pixels to spare; margins scale with it.
  const POINT paper = paper_size(dialog.Flags, page_of(dialog.hDevMode));
  // The tighter direction decides. In a 170 by 220 sample, A4 in thousandths of an inch gives
  // min(160 / 8268, 210 / 11693) = 0.01796, so the page is 148 pixels wide, starts at x = 11, and
  // a margin of 1000 takes 17 pixels.
  const double fit = std::min((width - 10.0) / paper.x, (height - 10.0) / paper.y);
  const int pageWidth = static_cast<int>(paper.x * fit);
  const int pageHeight = static_cast<int>(paper.y * fit);
  RECT page{(width - pageWidth) / 2, (height - pageHeight) / 2, 0, 0};
  page.right = page.left + pageWidth;
  page.bottom = page.top + pageHeight;
  const auto inset = [&](const RECT& margins) {
    return RECT{page.left + static_cast<LONG>(margins.left * fit),
                page.top + static_cast<LONG>(margins.top * fit),
                page.right - static_cast<LONG>(margins.right * fit),
                page.bottom - static_cast<LONG>(margins.bottom * fit)};
  };
  const RECT marginRect = inset(dialog.rtMargin);
  const RECT minimumRect = inset((dialog.Flags & PSD_MINMARGINS) ? dialog.rtMinMargin : RECT{0, 0, 0, 0});
  LPPAGEPAINTHOOK hook = (dialog.Flags & PSD_ENABLEPAGEPAINTHOOK) ? dialog.lpfnPagePaintHook : nullptr;
  // True means the hook has dealt with this part. It receives a copy of the rectangle, so changing
  // it does not move what is drawn afterwards. Without a hook the answer is false and the default
  // drawing runs.
  const auto ask = [&](UINT message, const RECT& rect) {
    RECT copy = rect;
    return hook != nullptr &&
           hook(nullptr, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&copy)) != 0;
  };
  const bool painting = !(dialog.Flags & PSD_DISABLEPAGEPAINTING);
  // The hook's first message carries a copy of the whole record. A non-zero answer ends the
  // drawing there, leaving the plain background.
  PAGESETUPDLGA copy = dialog;
  const bool stop =
      hook != nullptr && hook(nullptr, WM_PSD_PAGESETUPDLG, MAKEWPARAM(page_of(dialog.hDevMode).paper, 0),
                              reinterpret_cast<LPARAM>(&copy)) != 0;
  if (!stop) {
    // PSD_DISABLEPAGEPAINTING does not affect the white page; it holds back the default margin
    // frame and text lines further down.
    if (!ask(WM_PSD_FULLPAGERECT, page)) {
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      SelectObject(dc, GetStockObject(BLACK_PEN));
      Rectangle(dc, page.left, page.top, page.right, page.bottom);
    }
    // The answer is not needed, since nothing is drawn by default for the minimum margins.
    ask(WM_PSD_MINMARGINRECT, minimumRect);
    if (!ask(WM_PSD_MARGINRECT, marginRect) && painting) {
      HPEN dotted = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
      HGDIOBJ oldPen = SelectObject(dc, dotted);
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, marginRect.left, marginRect.top, marginRect.right, marginRect.bottom);
      // The dotted pen must be out of the context before it is deleted.
      SelectObject(dc, oldPen);
      DeleteObject(dotted);
    }
    if (!ask(WM_PSD_GREEKTEXTRECT, marginRect) && painting) {
      // Lines of grey standing for text.
      for (LONG y = marginRect.top + 3; y + 2 < marginRect.bottom; y += 5) {
        RECT line{marginRect.left + 2, y, marginRect.right - 2, y + 2};
        // Wide margins on a small sample can leave no room between the edges; such a line is
        // skipped.
        if (line.right > line.left) FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      }
    }
  }
  QImage image;
  // copy() makes an image with its own pixels, so it survives the DeleteObject of the bitmap
  // below.
  if (tGdiRef object = find_object(bitmap)) image = object->image.copy();
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return image;
}

namespace {

// The default printer's records, given only into empty handles as the system does.
bool give_defaults(HGLOBAL& devMode, HGLOBAL& devNames) {
  // One handle already set is enough to refuse, and neither handle is changed then. On success
  // both new blocks belong to the caller.
  if (devMode != nullptr || devNames != nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return false;
  }
  devMode = fill_dev_mode(nullptr, 1);
  devNames = make_dev_names(nullptr);
  return true;
}

}  // namespace

// Gathers the choices from a scripted answer or the dialog, then applies the caller's restrictions
// and writes the record. Both sources pass through the same checks, and a cancel returns before
// anything is written.
BOOL PrintDlgA(LPPRINTDLGA dialog) {
  set_dialog_error(0);
  if (dialog == nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Answers from the defaults without showing a dialog.
  if (dialog->Flags & PD_RETURNDEFAULT) {
    if (!give_defaults(dialog->hDevMode, dialog->hDevNames)) return FALSE;
    if (dialog->Flags & (PD_RETURNDC | PD_RETURNIC))
      dialog->hDC = make_printer_dc(dialog->hDevMode, kPdfPrinterDevice);
    return TRUE;
  }
  tPrintChoice choice;
  choice.device = device_of(dialog->hDevNames);
  choice.copies = std::max<int>(dialog->nCopies, 1);
  choice.flags = dialog->Flags & kChoiceFlags;
  choice.fromPage = dialog->nFromPage;
  choice.toPage = dialog->nToPage;
  tScriptedAnswer answer;
  if (win32_scripted_dialog("PrintDlg", "", "", dialog->Flags, answer)) {
    if (answer.result == 0) return FALSE;
    const auto number = [&answer](size_t index, int otherwise) {
      return index < answer.numbers.size() ? static_cast<int>(answer.numbers[index]) : otherwise;
    };
    choice.copies = std::max(number(0, choice.copies), 1);
    // The scripted numbers are copies, flags, first page and last page. The mask keeps a script
    // from changing any other flag.
    choice.flags = static_cast<DWORD>(number(1, static_cast<int>(choice.flags))) & kChoiceFlags;
    choice.fromPage = number(2, choice.fromPage);
    choice.toPage = number(3, choice.toPage);
    const std::vector<std::string> offered = printers_offered();
    win32_amend_last_exchange_items(offered);
    if (!answer.texts.empty()) {
      // A scripted printer has to be one the dialog would list; otherwise the call fails with the
      // caller's record unchanged.
      if (std::find(offered.begin(), offered.end(), answer.texts[0]) == offered.end()) {
        set_dialog_error(PDERR_PRINTERNOTFOUND);
        return FALSE;
      }
      choice.device = answer.texts[0];
    }
  } else if (!ask_print(*dialog, choice)) {
    return FALSE;
  }
  // Removes choices the caller has ruled out, whether they came from the script or from the
  // caller's own flags.
  if (dialog->Flags & PD_NOSELECTION) choice.flags &= ~PD_SELECTION;
  if (dialog->Flags & PD_NOPAGENUMS) choice.flags &= ~PD_PAGENUMS;
  if (dialog->Flags & PD_DISABLEPRINTTOFILE) choice.flags &= ~PD_PRINTTOFILE;
  dialog->Flags = (dialog->Flags & ~kChoiceFlags) | choice.flags;
  // The count goes into one place and the other says 1, so that copies are not multiplied. For 3
  // copies with the flag set, nCopies is 1 and dmCopies 3; without it, nCopies is 3 and dmCopies
  // 1.
  const bool copiesInMode = (dialog->Flags & PD_USEDEVMODECOPIESANDCOLLATE) != 0;
  dialog->nCopies = static_cast<WORD>(copiesInMode ? 1 : std::min(choice.copies, 0xFFFF));
  // The page fields change only for a page range. A range entered as 5 to 2 becomes 5 to 5.
  if (choice.flags & PD_PAGENUMS) {
    dialog->nFromPage = static_cast<WORD>(std::max(choice.fromPage, 0));
    dialog->nToPage = static_cast<WORD>(std::max(choice.toPage, choice.fromPage));
  }
  // The device mode has to be filled before the printer context is made from it.
  dialog->hDevMode =
      fill_dev_mode(dialog->hDevMode, static_cast<SHORT>(copiesInMode ? std::min(choice.copies, 0x7FFF) : 1));
  dialog->hDevNames = make_dev_names(dialog->hDevNames, choice.device.c_str());
  if (dialog->Flags & (PD_RETURNDC | PD_RETURNIC))
    dialog->hDC = make_printer_dc(dialog->hDevMode, choice.device);
  return TRUE;
}

BOOL PageSetupDlgA(LPPAGESETUPDLGA dialog) {
  set_dialog_error(0);
  if (dialog == nullptr) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  // One inch in the margin units, the default for all four margins when the caller gives none.
  const LONG inch = in_millimetres(dialog->Flags) ? 2540 : 1000;
  // Returns the records and the paper size; the margins are left as they are.
  if (dialog->Flags & PSD_RETURNDEFAULT) {
    if (!give_defaults(dialog->hDevMode, dialog->hDevNames)) return FALSE;
    dialog->ptPaperSize = paper_size(dialog->Flags, page_of(dialog->hDevMode));
    return TRUE;
  }
  tPage page = page_of(dialog->hDevMode);
  const RECT minimum = (dialog->Flags & PSD_MINMARGINS) ? dialog->rtMinMargin : RECT{0, 0, 0, 0};
  RECT margins = (dialog->Flags & PSD_MARGINS) ? dialog->rtMargin : RECT{inch, inch, inch, inch};
  tScriptedAnswer answer;
  if (win32_scripted_dialog("PageSetupDlg", "", "", dialog->Flags, answer)) {
    // The sample page as the dialog would have shown it, for the test to look at.
    last_page_setup_sample() = page_setup_sample(*dialog, 170, 220);
    // The sample is stored before this check, so a scripted cancel leaves one too. It shows the
    // margins that came in with the record, not the scripted ones.
    if (answer.result == 0) return FALSE;
    // The numbers: left, top, right and bottom margins, then the paper and the orientation.
    LONG* sides[] = {&margins.left, &margins.top, &margins.right, &margins.bottom};
    // A shorter list leaves the remaining margins at their starting values.
    for (size_t index = 0; index < 4 && index < answer.numbers.size(); ++index)
      *sides[index] = answer.numbers[index];
    if (answer.numbers.size() > 4 && !(dialog->Flags & PSD_DISABLEPAPER) &&
        is_known_paper(static_cast<SHORT>(answer.numbers[4])))
      page.paper = static_cast<SHORT>(answer.numbers[4]);
    if (answer.numbers.size() > 5 && !(dialog->Flags & PSD_DISABLEORIENTATION) &&
        (answer.numbers[5] == DMORIENT_PORTRAIT || answer.numbers[5] == DMORIENT_LANDSCAPE))
      page.orientation = static_cast<SHORT>(answer.numbers[5]);
  } else if (!ask_margins(*dialog, margins, minimum, page)) {
    return FALSE;
  }
  // Measured again because the paper or orientation may have changed since the margins were
  // entered.
  const POINT paper = paper_size(dialog->Flags, page);
  // Margins stay inside the paper and outside the minimum ones.
  const auto keep = [](LONG value, LONG lowest, LONG highest) {
    // The minimum is applied last and wins if it exceeds the highest value. For A4 portrait in
    // thousandths of an inch with a minimum of 250, 9000 becomes 4134 and 100 becomes 250.
    return std::max(lowest, std::min(value, highest));
  };
  margins.left = keep(margins.left, minimum.left, paper.x / 2);
  margins.right = keep(margins.right, minimum.right, paper.x / 2);
  margins.top = keep(margins.top, minimum.top, paper.y / 2);
  margins.bottom = keep(margins.bottom, minimum.bottom, paper.y / 2);
  dialog->rtMargin = margins;
  dialog->ptPaperSize = paper;
  dialog->hDevMode = fill_dev_mode(dialog->hDevMode, 1, page.paper, page.orientation);
  const std::string device = device_of(dialog->hDevNames);  // the page set-up keeps the printer
  // device is a copy of the name, which is needed because make_dev_names frees the old block
  // before it builds the new one.
  dialog->hDevNames = make_dev_names(dialog->hDevNames, device.c_str());
  return TRUE;
}
