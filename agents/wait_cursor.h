#pragma once
// The wait cursor of the agents is the GUI library's scope object.

#include "gui/wait_cursor.h"
