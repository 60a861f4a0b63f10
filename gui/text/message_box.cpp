#include "gui/text/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

tMessageBoxAnswerer& answerer() {
  static tMessageBoxAnswerer installed;
  return installed;
}

}  // namespace

int32_t default_message_box_answer(const tMessageBoxRequest& request) {
  static constexpr int32_t kOk[] = {IDOK};
  static constexpr int32_t kOkCancel[] = {IDOK, IDCANCEL};
  static constexpr int32_t kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static constexpr int32_t kYesNo[] = {IDYES, IDNO};
  const int32_t* answers = kOk;
  int32_t count = 1;
  switch (request.buttons & MB_TYPEMASK) {
    case MB_OKCANCEL:
      answers = kOkCancel;
      count = 2;
      break;
    case MB_YESNOCANCEL:
      answers = kYesNoCancel;
      count = 3;
      break;
    case MB_YESNO:
      answers = kYesNo;
      count = 2;
      break;
    default:
      break;
  }
  // The second or third button when asked for and present, else the first.
  const int32_t position =
      (request.defaultButton == 2 || request.defaultButton == 3) ? request.defaultButton : 1;
  return answers[position <= count ? position - 1 : 0];
}

int32_t show_message_box(HWND owner, uint32_t buttons, int32_t defaultButton, uint32_t icon,
                         const tStr& caption, const char* format, ...) {
  tMessageBoxRequest request;
  request.owner = owner;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  request.icon = icon;
  request.caption = caption.Str();
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
      request.text.resize(static_cast<std::size_t>(needed) + 1);
      std::vsnprintf(request.text.data(), request.text.size(), format, args);
      request.text.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
  }
  if (answerer()) return answerer()(request);
  // No GUI to ask: the text is kept on standard error and the box takes its default answer.
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return default_message_box_answer(request);
}

void show_warning_box(const tStr& text) {
  show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, "Dalvo", "%s", text.Str());
}

void show_info_box(const tStr& text) {
  show_message_box(nullptr, MB_OK, 1, MB_ICONINFORMATION, "Dalvo", "%s", text.Str());
}

tMessageBoxAnswerer set_message_box_answerer(tMessageBoxAnswerer next) {
  tMessageBoxAnswerer previous = std::move(answerer());
  answerer() = std::move(next);
  return previous;
}

tScriptedMessageBoxes::tScriptedMessageBoxes(std::vector<int32_t> answers) : answers_(std::move(answers)) {
  previous_ = set_message_box_answerer([this](const tMessageBoxRequest& request) {
    shown_.push_back(request);
    if (next_ < answers_.size()) return answers_[next_++];
    return default_message_box_answer(request);
  });
}

tScriptedMessageBoxes::~tScriptedMessageBoxes() {
  set_message_box_answerer(std::move(previous_));
}
