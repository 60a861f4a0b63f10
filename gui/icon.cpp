/*
 * Loads an icon or cursor when the object is built and destroys it with the object, skipping a
 * null handle from a failed load and cursors flagged as system shapes.
 */
#include "gui/icon.h"

#include "gui/gui.h"
#include "platform/win32/resource.h"

tIcon::tIcon(const tResID& id) : handle_(LoadIconA(tGUI::Get().GetResourceModule(), id.GetResourceName())) {}

tIcon::~tIcon() {
  if (handle_) DestroyIcon(handle_);
}

tMouseCursor::tMouseCursor(const tResID& id)
    : handle_(LoadCursorA(tGUI::Get().GetResourceModule(), id.GetResourceName())) {}

tMouseCursor::tMouseCursor(uint16_t systemCursor, bool system)
    : handle_(LoadCursorA(nullptr, MAKEINTRESOURCEA(systemCursor))), system_(system) {}

tMouseCursor::~tMouseCursor() {
  if (handle_ && !system_) DestroyCursor(handle_);
}
