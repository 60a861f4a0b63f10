/*
 * Draws the program's picture with the version written into it, and supplies the version and build
 * texts the boxes show. The About constructor measures the picture first, derives the window's
 * size from it and adds the buttons last; without buttons it stops after centring. OnPaint then
 * uses the bitmap, font and version text the constructor prepared. OnInfo opens the Info box on
 * top, which puts its text together from product_version_title, build_number and the Windows
 * version class.
 */
#include "app/startup/about_dialog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "foundation/win_ver.h"
#include "gui/bitmap.h"
#include "gui/button.h"
#include "gui/font.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/rich_edit.h"
#include "gui/text/res_str.h"
#include "platform/win32/gdi.h"
#include "resources/res_ids.h"

#ifndef DALVO_BUILD_DATE
// Used when the build passes no date of its own. __DATE__ has the form "Mmm dd yyyy" with a blank
// before a one-digit day, which build_number can read.
#define DALVO_BUILD_DATE __DATE__
#endif

namespace {

constexpr uint32_t kInfoText = 32364;     // "&Info..."
constexpr uint32_t kCloseText = 32366;    // "&Close"
constexpr uint32_t kVersionText = 36001;  // "Version 8"
// Where the picture leaves room for the version: the text's top left in the picture, its height
// in pixels, its colour on the picture's dark foot.
constexpr tLocation kVersionPlace{20, 211};
constexpr int32_t kVersionHeight = -13;  // a character height, as the picture's other texts
constexpr COLORREF kVersionColour = RGB(255, 255, 255);

// Strips blanks only, not tabs. Text of nothing but blanks must return early, as substr would
// throw on a start of npos.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Mended: the caption, the About picture and the Info box each had a version of their own
// ("Version 8", "Version 0.1", "8.0"); all three show this one.
tTmpStr product_version() {
  return tTmpStr(tResStr(tResID(kVersionText)));
}

tTmpStr product_version_title() {
  const tResStr product{tResID(IDS_PRODUCT_NAME)};
  return tTmpStr(tString((std::string(product.Str()) + " " + tString(product_version()).Str()).c_str()));
}

const char* build_date() {
  return DALVO_BUILD_DATE;
}

// "Mar  5 2021" gives 2 * 30 + 2021 * 365 + 5 - 729270 = 8460. Each month counts as 30 days, so
// Jan 31 and Feb 1 of one year share a number.
int32_t build_number(const std::string& buildDate) {
  static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const size_t blank = buildDate.find(' ');
  const std::string month = buildDate.substr(0, blank);
  int32_t index = -1;
  for (size_t position = 0; position < months.size(); ++position) {
    if (month == months[position]) index = static_cast<int32_t>(position);
  }
  // Trimming drops the second blank before a one-digit day; otherwise the next search would stop
  // at position 0 and the day would read as 0. A date without a blank leaves this empty, and day
  // and year become 0.
  const std::string rest = blank == std::string::npos ? std::string() : trimmed(buildDate.substr(blank + 1));
  const size_t split = rest.find(' ');
  const int32_t day = std::atoi(rest.substr(0, split).c_str());
  const int32_t year = split == std::string::npos ? 0 : std::atoi(trimmed(rest.substr(split + 1)).c_str());
  return index * 30 + year * 365 + day - 729270;
}

int32_t build_number() {
  return build_number(build_date());
}

tAboutDialog::tAboutDialog(tWindow* parent, const tStr& caption, const tStr& bitmapName, bool withButtons)
    : tDialog(tRect{0, 0, 100, 50}, parent) {
  SetText(caption);
  bitmap_ = new tBitMap(tResID(bitmapName.Str()));
  // The dialog holds its own reference on the bitmap, and on the font below, until its destructor
  // releases both.
  bitmap_->AddRef();
  versionText_ = product_version();
  versionFont_ =
      new tFont(VARIABLE_PITCH | FF_SWISS, "DejaVu Sans", 0, kVersionHeight, false, false, false, false);
  versionFont_->AddRef();
  const tRect picture = bitmap_->GetArea();
  const int32_t buttonHeight = DialogUnitsToPixelsY(kButtonHeightUnits);
  const int32_t buttonWidth = DialogUnitsToPixels(kButtonWidthUnits);
  const int32_t gap = DialogUnitsToPixels(kButtonGapUnits);
  const int32_t rowWidth = 2 * buttonWidth + gap;
  // The 10 extra pixels are the margin of 5 on either side. The width follows the wider of picture
  // and button row, so a narrow picture cannot cut off the buttons.
  const int32_t clientWidth = (withButtons ? std::max(picture.width, rowWidth) : picture.width) + 10;
  // With buttons the 20 pixels are 5 above the picture, 10 between picture and row, and 5 below
  // the row.
  const int32_t clientHeight = picture.height + (withButtons ? buttonHeight + 20 : 10);
  // The sizes worked out so far are for the inside of the window. The difference between the
  // window's size and its local area is what the frame takes up, and SetSize needs it added.
  // Centring comes afterwards because it depends on the final size.
  const tArea frame = GetWindowSize();
  const tRect local = GetLocalArea();
  SetSize(clientWidth + frame.width - local.width, clientHeight + frame.height - local.height);
  if (parent != nullptr)
    CenterInParent();
  else
    CenterOnScreen();
  // The splash ends here, so its button pointers stay null.
  if (!withButtons) return;
  const int32_t left = clientWidth / 2 - rowWidth / 2;
  const int32_t top = clientHeight - buttonHeight - 5;
  infoButton_ = new tPushButton(tRect{left, top, buttonWidth, buttonHeight}, this);
  infoButton_->SetText(tResStr(tResID(kInfoText)));
  infoButton_->SetHandler(this, make_handler(&tAboutDialog::OnInfo), 0);
  closeButton_ = new tPushButton(tRect{left + buttonWidth + gap, top, buttonWidth, buttonHeight}, this);
  closeButton_->SetText(tResStr(tResID(kCloseText)));
  closeButton_->SetHandler(this, make_handler(&tAboutDialog::OnCloseButton), 0);
  closeButton_->SetDefault(true);
  closeButton_->SetFocus();
}

tAboutDialog::~tAboutDialog() {
  if (bitmap_ != nullptr) bitmap_->Release();
  if (versionFont_ != nullptr) versionFont_->Release();
}

// The bitmap is drawn first so that the version lands on top of it. The text's place is measured
// within the picture and needs the same offset of 5 as the bitmap, which puts it at 25, 216 in the
// window.
bool tAboutDialog::OnPaint(tEvent*) {
  tPainter* painter = GetPainter();
  painter->DrawBitmap(bitmap_, {5, 5}, SRCCOPY);
  tRef<tPen> ink(new tPen(kVersionColour, PS_SOLID, 0));  // the pen sets the text colour
  painter->SetPen(ink.Get());
  painter->SetFont(versionFont_);
  painter->DrawText(versionText_, {5 + kVersionPlace.x, 5 + kVersionPlace.y}, false);
  // Font and pen are taken off the painter before it is released, while both still exist; ink
  // gives up its pen when the method returns.
  painter->SetFont(nullptr);
  painter->SetPen(nullptr);
  ReleasePainter();
  return false;  // the default painting follows
}

// The local reference keeps the Info box alive while it runs and drops it on return.
bool tAboutDialog::OnInfo(tClassX*, int32_t) {
  tRef<tInfoDialog> info(new tInfoDialog(this));
  info->Execute(true);
  return true;
}

bool tAboutDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tInfoDialog::OnCloseButton(tClassX*, int32_t) {
  Accept();
  return true;
}

// The layout keeps a margin of 7 units: text and button both end at 191 of 198 across, and the
// button ends at 107 of 114 down. The lines are put together once, when the box is made.
tInfoDialog::tInfoDialog(tWindow* parent) : tDialog(tRect{0, 0, 198, 114}, parent) {
  SetText("Info");
  text_ = new tRichEdit(DialogUnitsToArea(7, 7, 184, 79), this, true, true);
  const tWinVer version;
  const std::string text = std::string("Product Version: ") + tString(product_version_title()).Str() +
                           "\r\nBuild Number: " + std::to_string(build_number()) +
                           "\r\nOperating System: " + version.GetEditionText().Str();
  text_->SetText(text.c_str());
  text_->SetReadOnly(true);
  auto* close = new tPushButton(DialogUnitsToArea(141, 93, 50, 14), this);
  close->SetText(tResStr(tResID(kCloseText)));
  close->SetHandler(this, make_handler(&tInfoDialog::OnCloseButton), 0);
  close->SetDefault(true);
  CenterInParent();
}
