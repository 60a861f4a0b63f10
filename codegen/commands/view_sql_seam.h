#pragma once
// The template engine's side of the logical views' statement: the runner that turns a view's
// lists into the VIEW templates' list variables and runs the template in the program's
// interpreter (views/view_sql_seam.h). Installed when the template commands are linked in.

// Installs the runner once; true.
bool install_view_template_runner();
