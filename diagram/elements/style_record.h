#pragma once
// The optional styles of element records: a presence byte (0 none, 1 present), then the pen,
// brush or font record. Reading tells a style left out from a record cut short, which fails.

#include "foundation/class_x.h"

class tFile;

enum class StyleKind { kPen, kBrush, kFont };

// False when the file reports an error.
bool write_optional_style(tFile& file, tClassX* style);
// The style read into style (a new object nobody counts yet, or null when absent); false when
// the record ends early.
bool read_optional_style(tFile& file, StyleKind kind, tClassX*& style);
// Reads an optional style and holds it in the slot (counted; null when absent); false as
// read_optional_style.
bool read_style_into(tFile& file, StyleKind kind, tClassX*& slot);
// Holds the style in the slot (counted), letting go of the one there.
void hold_style(tClassX*& slot, tClassX* style);
