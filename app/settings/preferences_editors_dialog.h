#pragma once
// tPreferencesEditorsDialog: the "Editors" page of the Settings sheet: the external code editor,
// syntax highlighting, the fonts and text colours of the code editor, of printed code and of the
// text windows, and the colour and style of the four highlighted token classes.

#include <cstdint>

#include "app/settings/preferences_page.h"
#include "editor/token_style.h"
#include "foundation/class_x.h"

class tCheckBox;
class tFont;
class tListBox;
class tRadioButton;

// Owner: the sheet. The page holds its own fonts, colours and token-style copies from
// construction; they reach the style table, the application view, the messages window and the
// frame's token styles only on apply, and a cancelled sheet lets them go with the page.
class tPreferencesEditorsDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070072;
  // Style-table entries: fonts and (as pens) their colours.
  static constexpr int32_t kTextFontStyle = 66;
  static constexpr int32_t kTextColorStyle = 67;
  static constexpr int32_t kCodeFontStyle = 70;
  static constexpr int32_t kCodeColorStyle = 71;
  static constexpr int32_t kPrintFontStyle = 72;
  static constexpr int32_t kPrintColorStyle = 73;

  explicit tPreferencesEditorsDialog(tDalvoView* frame);
  ~tPreferencesEditorsDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  virtual void ChooseTextEditorFont();
  virtual void ChooseCodeEditorFont();
  virtual void ChoosePrintFont();

  tCheckBox* GetExternalBox() const { return externalBox_; }
  tEditLine* GetExternalEdit() const { return externalEdit_; }
  tPushButton* GetBrowseButton() const { return browse_; }
  tCheckBox* GetHighlightBox() const { return highlightBox_; }
  tListBox* GetTokenList() const { return tokens_; }
  tRadioButton* GetStyleButton(int32_t style) const { return styleButtons_[style - 1]; }  // 1 to 3
  const tTokenStyle& GetTokenStyle(int32_t position) const { return tokenStyles_[position - 1]; }
  tFont* GetTextFont() const { return textFont_.Get(); }
  int32_t GetTextFontColor() const { return textColor_; }

  bool OnExternalClicked(tClassX*, int32_t);
  bool OnBrowse(tClassX*, int32_t);
  bool OnTokenSelected(tClassX*, int32_t);
  bool OnStyleClicked(tClassX*, int32_t);
  bool OnTokenColor(tClassX*, int32_t);
  bool OnTextFont(tClassX*, int32_t);
  bool OnCodeFont(tClassX*, int32_t);
  bool OnPrintFont(tClassX*, int32_t);

 private:
  void ChooseFont(tRef<tFont>& font, int32_t& colour, bool fixedPitch);
  void RefreshMessagesWindow();

  tCheckBox* externalBox_ = nullptr;  // not counted: children
  tEditLine* externalEdit_ = nullptr;
  tPushButton* browse_ = nullptr;
  tCheckBox* highlightBox_ = nullptr;
  tListBox* tokens_ = nullptr;
  tRadioButton* styleButtons_[3] = {};
  tRef<tFont> textFont_;
  tRef<tFont> codeFont_;
  tRef<tFont> printFont_;
  int32_t textColor_ = -1;  // -1: the window-text colour
  int32_t codeColor_ = -1;
  int32_t printColor_ = -1;
  bool textFontChosen_ = false;
  tTokenStyleList tokenStyles_;
};
