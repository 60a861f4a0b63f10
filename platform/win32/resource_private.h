#pragma once
// Icons and cursors loaded from modules, for the layer's own sources (and tests): the window
// code asks here for the image of a handle that is not a standard shape. Holds Qt headers.

#include <QCursor>
#include <QImage>
#include <QPoint>

#include "platform/win32/resource.h"

namespace win32 {

// LoadIconA / LoadCursorA of a named or numbered resource of a module: the image nearest to the
// system size; null when there is none.
HICON load_module_icon(HINSTANCE module, LPCSTR name, bool cursor);

// The image (ARGB, transparent where the icon is) and hot spot of a loaded icon or cursor; false
// for a standard or unknown handle.
bool loaded_icon_image(HICON icon, QImage& image, QPoint& hotSpot);

// The Qt cursor of a cursor loaded from a module; false for a standard or unknown handle.
bool loaded_cursor(HCURSOR cursor, QCursor& shape);

}  // namespace win32
