#pragma once
// Moved to platform/win32/base/profile.h, the part of the layer that needs no windows.
#include "platform/win32/base/profile.h"
