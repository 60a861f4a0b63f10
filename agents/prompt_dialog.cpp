#include "agents/prompt_dialog.h"

#include <algorithm>
#include <string>

#include "gui/button.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/handler.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/text_check_dialog.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kStopCaption = 32370;  // "Stop"
constexpr int32_t kStopBottom = 21;       // dialog units from the button's top to the window's bottom
constexpr int32_t kMessageTopWithStop = 14;

}  // namespace

tPromptDialog::tPromptDialog(const tRect& area, tWindow* parent, bool hasStop, const tStr& stopCaption)
    : tDialog(area, parent, true), area_(area), hasStop_(hasStop) {
  if (GetHandle() == nullptr) return;
  CenterInParent();
  if (!hasStop_) return;
  stopButton_ = new tPushButton(
      DialogUnitsToArea((area.width - kStopWidth) / 2, area.height - kStopBottom, kStopWidth, kStopHeight),
      this);
  stopButton_->SetText(stopCaption.IsEmpty() ? tStr(tResStr(kStopCaption)) : stopCaption);
  stopButton_->SetDefault(true);
  stopButton_->SetHandler(this, make_handler(&tPromptDialog::OnStop), 0);
  stopButton_->SetFocus();
}

void tPromptDialog::SetMessage(const tStr& text, int32_t lineLength) {
  if (GetHandle() == nullptr) return;
  tFont* font = default_gui_font();
  tFont stock(false);
  tFont* measure = font != nullptr ? font : &stock;

  const tWrappedText wrapped = wrap_dialog_text(text.Str(), lineLength);
  int32_t widest = 0;
  for (const std::string& line : wrapped.lines) {
    std::string shown = line;
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.pop_back();
    widest = std::max(widest, measure->GetTextExtent(shown.c_str()).width);
  }
  const int32_t height = static_cast<int32_t>(wrapped.lines.size()) * measure->GetTextExtent("A").height;

  const tRect client = GetLocalArea();
  const int32_t top = hasStop_ ? DialogUnitsToPixelsY(kMessageTopWithStop) : (client.height - height) / 2;
  // One pixel over the measure: extents are rounded to whole pixels while the label lays its words
  // out at their exact advances, and a box a fraction too narrow wraps its widest line away.
  const tRect box{(client.width - widest) / 2, top, widest + 1, height};
  if (textBox_ == nullptr)
    textBox_ = new tTextBox(box, this);
  else
    textBox_->SetArea(box);
  textBox_->SetText(text);
  UpdateWindow(GetHandle());
}

tTmpStr tPromptDialog::GetMessage() {
  return textBox_ != nullptr ? tTmpStr(textBox_->GetText()) : tTmpStr("");
}

bool tPromptDialog::OnStop(tClassX*, int32_t) {
  if (tMainView* view = main_view()) view->RequestStop();
  return true;
}
