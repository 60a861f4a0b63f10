#pragma once
// The program's picture in a window of its own size: with buttons the About box of the Help menu
// ("&Info..." and "&Close"), without them the splash the start-up shows while the program
// initialises. The Info box shows the product version, the build number and the operating system.
// The picture carries no version of its own: the box writes the one the program has into it.

#include <cstdint>
#include <string>

#include "foundation/string.h"
#include "gui/dialog.h"

class tBitMap;
class tFont;
class tPushButton;
class tRichEdit;

// Owner: its holders (the About command runs it modally and lets it release itself; the start-up
// holds the splash until the main window is painted). Keeps the class id of tDialog.
class tAboutDialog : public tDialog {
 public:
  // Dialog units of the button row; the row and the bitmap sit 5 pixels inside the edge.
  static constexpr int32_t kButtonHeightUnits = 13;
  static constexpr int32_t kButtonWidthUnits = 45;
  static constexpr int32_t kButtonGapUnits = 12;

  tAboutDialog(tWindow* parent, const tStr& caption, const tStr& bitmapName, bool withButtons);
  ~tAboutDialog() override;
  bool OnPaint(tEvent* event) override;
  bool OnInfo(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);

  tBitMap* GetBitmap() const { return bitmap_; }
  // What the box writes into its picture, at the picture's foot: the program's version.
  const tString& GetVersionText() const { return versionText_; }
  tPushButton* GetInfoButton() const { return infoButton_; }
  tPushButton* GetCloseButton() const { return closeButton_; }

 private:
  tBitMap* bitmap_ = nullptr;     // counted
  tFont* versionFont_ = nullptr;  // counted
  tString versionText_;
  tPushButton* infoButton_ = nullptr;
  tPushButton* closeButton_ = nullptr;
};

// Owner: its holder (the About box runs it modally and releases it).
class tInfoDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070032;
  explicit tInfoDialog(tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  bool OnCloseButton(tClassX* sender, int32_t value);
  tRichEdit* GetTextControl() const { return text_; }

 private:
  tRichEdit* text_ = nullptr;
};

// The program's version as the main window's caption, the About box and the Info box show it:
// catalog text 36001 ("Version 8"); with the product name (catalog text 30106) before it and one
// blank between, "Dalvo Version 8".
tTmpStr product_version();
tTmpStr product_version_title();

// The build number of a build date "Mmm dd yyyy" (month word, day, year, blanks between; a day
// may be padded with a second blank): month index * 30 + year * 365 + day - 729270. A month word
// that is not one of the twelve counts as -1.
int32_t build_number(const std::string& buildDate);
// The same of this program's own build date, fixed when the build was configured.
int32_t build_number();
// That date, "Mmm dd yyyy".
const char* build_date();
