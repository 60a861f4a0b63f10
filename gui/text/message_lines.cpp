#include "gui/text/message_lines.h"

#include <cstdio>

namespace {
tMessageLines* installed_lines = nullptr;
}  // namespace

tMessageLines* set_message_lines(tMessageLines* receiver) {
  tMessageLines* previous = installed_lines;
  installed_lines = receiver;
  return previous;
}

void message_line(const tStr& text) {
  if (installed_lines != nullptr) {
    installed_lines->Line(text);
  } else {
    std::fprintf(stderr, "%s\n", text.Str());
  }
}

void clear_message_lines() {
  if (installed_lines != nullptr) installed_lines->Clear();
}
