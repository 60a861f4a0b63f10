#pragma once
// The Win32-shaped layer in one include: types, windows, messages, GDI, settings files, message
// boxes and the resource loading. Declarations only; no Qt header comes with it.

#include "platform/win32/gdi.h"
#include "platform/win32/image_list.h"
#include "platform/win32/mdi.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/module.h"
#include "platform/win32/profile.h"
#include "platform/win32/resource.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"
