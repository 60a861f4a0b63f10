#pragma once
// tDisplaySettingsDialog: "Display Settings", how the current display of a diagram window draws:
// the box display mode, six display options, the relationship label, the grid, the background
// and the shadow. apply_display_settings carries an accepted result onto the window, as the
// main window's display settings command does. The decisions in between are plain functions.

#include <cstdint>

#include "diagram/document/display_settings_window.h"
#include "gui/dialog.h"
#include "platform/win32/base/win_types.h"

class tCheckBox;
class tEditLine;
class tErd;
class tPushButton;
class tRadioButton;

// The box display flags' option mask: physical names, foreign-key ancestors and 0x100.
inline constexpr int32_t kDisplayOptionMask = 0x160;
inline constexpr int32_t kPhysicalNamesBit = 0x20;
inline constexpr int32_t kAncestorsBit = 0x40;
// The six display modes in the order of their radio buttons.
inline constexpr int32_t kDisplayModes[6] = {2, 6, 26, 10, 130, 2050};
// Relationship display values: no label, label with the title text, with referential integrity.
inline constexpr int32_t kNoRelationLabel = 24;
inline constexpr int32_t kTitleTextLabel = 20;
inline constexpr int32_t kIntegrityLabel = 18;

// The radio (0 to 5) of the mode the flags hold, -1 for a mode that has none.
int32_t display_mode_radio(int32_t boxFlags);

// The relationship label controls for a diagram's relationship display value, and back.
struct tLabelChoice {
  bool labelled = false;
  bool integrity = false;  // "Referential Integrity" rather than "Title Text"
  bool operator==(const tLabelChoice&) const = default;
};
tLabelChoice relation_label_choice(int32_t value);
int32_t relation_label_value(bool labelled, bool titleText);

// What the grid controls give the window: unchecking "Display" under the page grid keeps it.
tDisplayGrid display_settings_grid(bool display, bool snap, int32_t width, int32_t height,
                                   const tDisplayGrid& current);

// What "Display Settings" hands back after OK.
struct tDisplaySettings {
  int32_t mode = 0;  // without option bits
  bool physical = false;
  bool domains = false;
  bool ancestors = false;
  bool embeddedRelations = false;
  bool capitalize = false;
  bool notNullBold = false;
  int32_t relationLabel = kNoRelationLabel;
  bool shadow = false;
  bool defaultBackground = true;
  COLORREF background = 0;
  bool gridShown = false;
  bool snap = false;
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
};

// Owner: its runner; it holds nothing counted. Result nonzero after OK, GetSettings then holds
// the choice.
class tDisplaySettingsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070078;
  static constexpr uint16_t kHelpTopic = 2030;

  tDisplaySettingsDialog(tWindow* owner, tDisplaySettingsWindow& window);
  int32_t ClassId() const override { return kClassId; }

  const tDisplaySettings& GetSettings() const { return settings_; }
  tRadioButton* GetModeRadio(int32_t index) const { return modes_[index]; }
  // Physical, Domains, Ancestors, Embedded relationships, Capitalize, Not-null bold.
  tCheckBox* GetOptionBox(int32_t index) const { return options_[index]; }
  tCheckBox* GetLabelBox() const { return label_; }
  tRadioButton* GetTitleTextRadio() const { return titleText_; }
  tRadioButton* GetIntegrityRadio() const { return integrity_; }
  tCheckBox* GetGridBox() const { return gridShown_; }
  tCheckBox* GetSnapBox() const { return snap_; }
  tEditLine* GetWidthEdit() const { return width_; }
  tEditLine* GetHeightEdit() const { return height_; }
  tCheckBox* GetDefaultBackgroundBox() const { return defaultBackground_; }
  tPushButton* GetCustomBackgroundButton() const { return custom_; }
  tCheckBox* GetShadowBox() const { return shadow_; }
  tPushButton* GetOkButton() const { return ok_; }

  bool OnOk(tClassX*, int32_t);
  bool OnLabelClick(tClassX*, int32_t);
  bool OnDefaultBackgroundClick(tClassX*, int32_t);
  bool OnCustomBackground(tClassX*, int32_t);

 private:
  void SyncLabelRadios();

  tRadioButton* modes_[6] = {};
  tCheckBox* options_[6] = {};
  tCheckBox* label_ = nullptr;
  tRadioButton* titleText_ = nullptr;
  tRadioButton* integrity_ = nullptr;
  tCheckBox* gridShown_ = nullptr;
  tCheckBox* snap_ = nullptr;
  tEditLine* width_ = nullptr;
  tEditLine* height_ = nullptr;
  tCheckBox* defaultBackground_ = nullptr;
  tPushButton* custom_ = nullptr;
  tCheckBox* shadow_ = nullptr;
  tPushButton* ok_ = nullptr;
  tDisplaySettings settings_;
};

// Carries an accepted result onto the window and its document. mainOptionBits are the main
// window's option bits (0x20, 0x40), kept for every diagram: each one whose state differs from
// the document's flags is toggled there, and the box flags sent are the mode with those bits.
void apply_display_settings(tDisplaySettingsWindow& window, const tDisplaySettings& settings,
                            int32_t& mainOptionBits);
