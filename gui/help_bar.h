#pragma once
// tHelpBar: the one-line help text bar of the main frame window, a sunken strip in 8-point Arial
// with a size grip in its lower right corner.

#include <cstdint>

#include "foundation/string.h"
#include "gui/window.h"

class tFont;

// Owner: its parent, like every window; it owns its font. Invariant: repaints counts the
// repaints asked for by a changed text.
class tHelpBar : public tWindow {
 public:
  static constexpr int32_t kClassId = 1110004;
  static constexpr COLORREF kTextColour = 0x783129;
  static constexpr COLORREF kDarkEdge = 0x6F6662;
  static constexpr COLORREF kLightEdge = 0xFFFFFF;
  static constexpr COLORREF kInnerEdge = 0xCDBCB7;

  // The height becomes that of "Zg" in the bar's font plus 6 pixels.
  tHelpBar(const tRect& area, tWindow* parent);
  ~tHelpBar() override;
  int32_t ClassId() const override { return kClassId; }
  void SetText(const tStr& text) override;  // repaints only for a changed text
  void SetTextColor(COLORREF colour) override { textColour_ = colour; }
  COLORREF GetTextColor() override { return textColour_; }
  bool OnSize(tEvent* event) override;
  bool OnPaint(tEvent* event) override;

  const tString& GetHelpText() const { return text_; }
  void SetGripper(bool on) { gripper_ = on ? 1 : 0; }
  int32_t GetRepaints() const { return repaints_; }
  // The text area of the last painting, in local pixels.
  tRect GetTextArea() const { return textArea_; }

 private:
  tString text_;
  tFont* barFont_ = nullptr;  // counted: Arial 8 points
  COLORREF textColour_ = kTextColour;
  int32_t margin_ = 6;
  uint8_t gripper_ = 1;
  int32_t repaints_ = 0;
  tRect textArea_;
};
