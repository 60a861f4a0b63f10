#pragma once
// The user's token styles as the source editor reads them: a colour and a font style for each of
// the four coloured token kinds (key words, comments, strings, numbers), in that order. The
// application shell loads the list from the settings and hands it to the model, which gives it
// to its two code documents; an editor view made on such a document takes its colours from it.

#include <cstdint>
#include <vector>

#include "platform/win32/base/win_types.h"

struct tTokenStyle {
  COLORREF colour = 0;
  int32_t style = 0;  // 2 bold, 3 bold italic, anything else normal
};

using tTokenStyleList = std::vector<tTokenStyle>;
