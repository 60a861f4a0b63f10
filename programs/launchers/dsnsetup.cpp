// dsnsetup: the ODBC data-source editor, started from the connection dialog with the dialog's
// window number. Ends with 1 after the editor was closed, 0 when it could not be shown.
#include "platform/odbc_admin/data_source_editor.h"
#include "programs/launchers/launcher_args.h"

int main(int argc, char** argv) {
  const uint64_t parent = parse_window_number(joined_arguments(argc, argv));
  return run_data_source_editor(parent) ? 1 : 0;
}
