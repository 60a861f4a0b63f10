#pragma once
// The Win32-shaped layer in one include: types, windows, messages, GDI, settings files, message
// boxes and the resource loading. Declarations only; no Qt header comes with it.

#include "platform/win32/clipboard.h"
#include "platform/win32/common_controls_tree.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/controls.h"
#include "platform/win32/gdi.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/help.h"
#include "platform/win32/image_list.h"
#include "platform/win32/mdi.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/metafile.h"
#include "platform/win32/module.h"
#include "platform/win32/printer.h"
#include "platform/win32/profile.h"
#include "platform/win32/resource.h"
#include "platform/win32/shell.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"
