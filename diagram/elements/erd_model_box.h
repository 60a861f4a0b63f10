#pragma once
// tErdModelBox: a diagram's title box, a rounded panel that shows in two columns and four rows the
// model's name and title, the diagram's and the display's names, the designer, the company, the
// version and the time the model was last saved. A free shape that is not resizable; it always
// draws in the diagram's styles 54 (text), 55 (panel) and 56 (font), keeping copies of them only
// for its record. Its texts are edited in the "Title Box" dialog through the title-box editor.

#include <cstdint>
#include <functional>
#include <vector>

#include "diagram/elements/erd_graphic_obj.h"
#include "foundation/string.h"

class tFont;
class tLabel;
class tLine;
class tRectangle;
class tErdModelBox;

// The "Title Box" dialog for the box's model and diagram, run modally: true when the user
// changed the texts. The application installs it; without one the box is not edited. Answers the
// editor it replaced.
using tTitleBoxEditor = std::function<bool(tErdModelBox& box)>;
tTitleBoxEditor set_title_box_editor(tTitleBoxEditor editor);

// Owner: as tErdObj. Invariants: labels_ and rules_ name children of the picture (not counted);
// the first child is the background panel after a layout.
class tErdModelBox : public tErdGraphicObj {
 public:
  static constexpr int32_t kClassId = 200010021;
  static constexpr int32_t kTextPenIndex = 54;
  static constexpr int32_t kPanelBrushIndex = 55;
  static constexpr int32_t kFontIndex = 56;
  static constexpr int32_t kRightColumn = 41;  // before the first fit to a painter
  static constexpr int32_t kColumnGap = 21;
  static constexpr int32_t kLabelWidthLimit = 3000;

  // Label roles: where a fit to a painter moves each label.
  enum tRole { kLeftCaption, kLeftValue, kRightCaption, kRightValue, kFree };

  tErdModelBox(int32_t key, tLocation position, int32_t state);
  tErdModelBox();
  ~tErdModelBox() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdModelBox; }
  bool IsResizable() override { return false; }
  void Relayout() override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  bool OnResourceChanged(int32_t index) override;
  tClassX* GetOwnStyle(int32_t) override { return nullptr; }
  void SetStyle(int32_t index, tClassX* style, bool redraw) override;
  void LoadStyles() override;
  void ReleaseStyles() override;
  void UseDefaultStyles(tClassX* sender, int32_t value) override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;
  // Measures the labels on the painter and moves the values beside their captions, the right
  // column 21 right of the widest left caption plus the widest left value.
  void BuildPicture(tPainter& painter) override;
  virtual int32_t GetColorStyleIndex() { return kPanelBrushIndex; }

  // The texts from the model, its settings record and the diagram; a blank version is "0", the
  // save time shows as the short date, two blanks and the time "H:mm:ss".
  void LoadTexts();
  // Makes the box the menu's object and runs its Edit command (a double click on the box).
  static void Open(tErdModelBox* box);
  bool OnEdit(tClassX* sender, int32_t value);
  bool OnHide(tClassX* sender, int32_t value);
  static void ReleaseMenu();

  const tString& GetVersion() const { return version_; }
  const tString& GetSaveTime() const { return saveTime_; }
  const tString& GetModelTitle() const { return modelTitle_; }
  // The label showing the text, null when none does.
  tLabel* FindLabel(const tStr& text) const;
  // The rules under rows 1 to 3: left ones at even positions, right ones at odd.
  const std::vector<tLine*>& GetRules() const { return rules_; }

 private:
  struct tPlacedLabel {
    tLabel* label;
    tRole role;
  };
  // Builds the labels, rules and panel at their first places.
  void Layout();
  int32_t AddLabel(const tStr& text, tLocation point, tFont* font, tRole role);
  void AddRule(int32_t x, int32_t y);
  void AddBackground();
  void ResetOffset();
  void ReleaseFileStyles();
  void FitToWindow();
  tFont* BoldFont();

  tString modelName_, modelCaption_, modelTitle_, diagramName_, diagramCaption_, displayName_,
      displayCaption_, designer_, designerCaption_, company_, companyCaption_, version_, versionCaption_,
      saveTime_;
  tPen* filePen_ = nullptr;      // counted: copies of 54, 55, 56 for the record
  tBrush* fileBrush_ = nullptr;  // counted
  tFont* fileFont_ = nullptr;    // counted
  tFont* boldFont_ = nullptr;    // counted: the captions' font, made from 56 at each layout
  std::vector<tPlacedLabel> labels_;
  std::vector<tLine*> rules_;
  tRectangle* panel_ = nullptr;  // a child
};
