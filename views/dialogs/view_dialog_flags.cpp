#include "views/dialogs/view_dialog_flags.h"

bool& view_show_titles_flag() {
  static bool flag = true;
  return flag;
}

bool& view_describe_by_relationships_flag() {
  static bool flag = false;
  return flag;
}
