/*
 * Wraps a text to a number of characters, sizes a dialog around the result and returns the number
 * of the button that ended it. The constructor first measures the wrapped lines, the check box and
 * the button row, then sets the window size from the widest of them and the sum of their heights,
 * and last creates the controls at the places computed. Control events come back through OnButton
 * and OnCheck, which store the result and the check state for the caller to read.
 */
#include "gui/text_check_dialog.h"

#include <algorithm>

#include "gui/button.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "platform/text/utf8.h"
#include "platform/win32/controls.h"
#include "platform/win32/window.h"

// With a width of 7, "one two three" gives "one ", "two " and "three": the limit is tested before
// a character is added, so even the blank after "two" sends that word to the next line.
tWrappedText wrap_dialog_text(const std::string& text, int32_t lineWidth) {
  tWrappedText wrapped;
  std::string line;
  int32_t characters = 0;
  size_t blankEnd = 0;  // bytes of the line up to and with its last blank; 0: none
  int32_t blankCharacters = 0;
  auto end_line = [&](const std::string& ending) {
    wrapped.text += line + ending;
    wrapped.lines.push_back(line + ending);
    line.clear();
    characters = 0;
    blankEnd = 0;
    blankCharacters = 0;
  };
  size_t position = 0;
  while (position < text.size()) {
    char32_t code = 0;
    // At least one byte is taken, so the loop moves on whatever the decoder returns.
    const size_t length = std::max<size_t>(utf8_decode(text, position, code), 1);
    const std::string character = text.substr(position, length);
    position += length;
    if (character == "\r" || character == "\n") {
      line += character;
      wrapped.text += line;
      wrapped.lines.push_back(line);
      line.clear();
      characters = 0;
      blankEnd = 0;
      continue;
    }
    if (lineWidth > 0 && characters == lineWidth) {
      if (blankEnd > 0) {
        // Ended after its last blank; what followed the blank goes on below.
        const std::string rest = line.substr(blankEnd);
        // blankEnd counts bytes and blankCharacters counts characters, since a UTF-8 character may
        // take several bytes. The rest holds no blank, so the reset of both in end_line stays
        // right for it.
        const int32_t restCharacters = characters - blankCharacters;
        line.resize(blankEnd);
        end_line("\r\n");
        line = rest;
        characters = restCharacters;
      } else {
        end_line("\r\n");  // a word longer than the line: cut at the width
      }
    }
    line += character;
    ++characters;
    if (character == " ") {
      blankEnd = line.size();
      blankCharacters = characters;
    }
  }
  // A text that ends with a line break gets no empty line after it.
  if (!line.empty()) {
    wrapped.text += line;
    wrapped.lines.push_back(line);
  }
  return wrapped;
}

tTextCheckDialog::tTextCheckDialog(tWindow* parent, const tStr& title, const tStr& text,
                                   const tStr& checkCaption, const tStr& buttonCaptions,
                                   int32_t defaultButton, bool checked, int32_t lineWidth)
    : tDialog(tRect{0, 0, 100, 50}, parent) {
  const int32_t mx = DialogUnitsToPixels(10);
  const int32_t my = DialogUnitsToPixelsY(10);
  tFont* font = default_gui_font();
  tFont stock(false);
  tFont* measure = font ? font : &stock;
  const int32_t lineHeight = measure->GetCharSize().height;

  const tWrappedText wrapped = wrap_dialog_text(text.Str(), lineWidth);
  int32_t textWidth = 0;
  for (const std::string& line : wrapped.lines) {
    std::string shown = line;
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.pop_back();
    textWidth = std::max(textWidth, measure->GetTextExtent(shown.c_str()).width);
  }
  const int32_t textHeight = static_cast<int32_t>(wrapped.lines.size()) * lineHeight;

  const bool withCheck = !checkCaption.IsEmpty();
  const int32_t checkWidth =
      withCheck ? DialogUnitsToPixels(16) + measure->GetTextExtent(checkCaption).width : 0;
  const int32_t checkHeight = withCheck ? lineHeight : 0;

  const tStrStr captions(buttonCaptions.Str());
  const int32_t count = captions.Count();
  int32_t longest = 0;
  for (int32_t number = 1; number <= count; ++number) longest = std::max(longest, captions.FieldLen(number));
  // Four horizontal dialog units are about one average character, so this is the longest caption
  // plus one character, but at least 50 units: a length of 4 gives 20, raised to 50, and 15 gives
  // 64.
  const int32_t buttonWidth = DialogUnitsToPixels(std::max((longest + 1) * 4, 50));
  const int32_t buttonGap = DialogUnitsToPixels(4);
  const int32_t rowWidth = count > 0 ? buttonWidth * count + buttonGap * (count - 1) : 0;
  const int32_t buttonHeight = DialogUnitsToPixelsY(14);

  const int32_t clientWidth = std::max({textWidth, checkWidth, rowWidth}) + 2 * mx;
  const int32_t clientHeight =
      DialogUnitsToPixelsY(14) + textHeight + checkHeight + (withCheck ? my * 7 / 2 : my * 5 / 2);
  // Window size less client area is the frame; it is added so that the client area comes out as
  // computed.
  const tArea frame = GetWindowSize();
  const tRect local = GetLocalArea();
  SetSize(clientWidth + frame.width - local.width, clientHeight + frame.height - local.height);
  if (parent)
    CenterInParent();
  else
    CenterOnScreen();

  // Centred across the margins, so that a control font a pixel wider than the measure never wraps.
  textBox_ = new tTextBox(tRect{mx, my, clientWidth - 2 * mx, textHeight}, this);
  SetWindowLongPtrA(textBox_->GetHandle(), GWL_STYLE,
                    GetWindowLongPtrA(textBox_->GetHandle(), GWL_STYLE) | SS_CENTER);
  textBox_->SetText(wrapped.text.c_str());
  if (withCheck) {
    checkBox_ = new tCheckBox(
        tRect{(clientWidth - checkWidth) / 2, 2 * my + textHeight, checkWidth, checkHeight}, this, true);
    checkBox_->SetText(checkCaption);
    checkBox_->SetHandler(this, make_handler(&tTextCheckDialog::OnCheck), 0);
  }
  const int32_t rowY = textHeight + checkHeight + my * (withCheck ? 3 : 2);
  int32_t x = (clientWidth - rowWidth) / 2;
  for (int32_t number = 1; number <= count; ++number) {
    auto* button = new tPushButton(tRect{x, rowY, buttonWidth, buttonHeight}, this);
    button->SetText(tString(captions.Field(number)));
    button->SetHandler(this, make_handler(&tTextCheckDialog::OnButton), number);
    if (number == defaultButton) button->SetDefault(true);
    buttons_.push_back(button);
    x += buttonWidth + buttonGap;
  }
  SetText(title);
  // Without a check box the checked argument has no effect and IsChecked stays false.
  if (checked && checkBox_) {
    checkBox_->SetCheck(true);
    checked_ = true;
  }
  // Buttons count from 1, so 0 is free to mean that none of them was pressed.
  SetResult(0);
}

tWindow* tTextCheckDialog::GetButton(int32_t number) const {
  if (number < 1 || number > GetButtonCount()) return nullptr;
  return buttons_[static_cast<size_t>(number - 1)];
}

// The value is the button number given to SetHandler; it is stored before Accept ends the dialog.
bool tTextCheckDialog::OnButton(tClassX*, int32_t value) {
  SetResult(value);
  Accept();
  return true;
}

bool tTextCheckDialog::OnCheck(tClassX*, int32_t) {
  checked_ = checkBox_ && checkBox_->GetCheck();
  return true;
}

int32_t show_text_with_buttons(tWindow* parent, const tStr& title, const tStr& text,
                               const tStr& buttonCaptions, int32_t defaultButton, bool checked,
                               int32_t lineWidth) {
  // The reference keeps the dialog alive past Execute, so that its result can still be read.
  tRef<tTextCheckDialog> dialog(
      new tTextCheckDialog(parent, title, text, "", buttonCaptions, defaultButton, checked, lineWidth));
  dialog->Execute(true);
  return dialog->GetResult();
}
