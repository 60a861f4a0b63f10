#pragma once
// The one report of a failing template: warning 33004 with the template's label, the line of the
// error and the interpreter's message, shown at once through the message-box seam.

#include "foundation/string.h"

class tTclObj;

void report_template_error(tTclObj& engine, const tStr& label);
