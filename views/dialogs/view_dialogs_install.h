#pragma once
// Installs the logical views' dialogs and browsers where the model agent and the view browser
// clients reach them (views/view_dialogs_seam.h, the browsers' view editor seam), the column
// selection and column collection of the expression windows and the join type editor of the
// logical views; the program's start calls it once.

void install_view_dialogs();
