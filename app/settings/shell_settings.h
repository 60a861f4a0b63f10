#pragma once
// The main frame's settings values: one member per key of the settings file (named after its
// key), filled by the settings load and written back by the settings save. The rest of the
// program reads and changes these members, never the file.

#include <cstdint>

#include "foundation/string.h"
#include "gui/geometry.h"

// Owner: the main frame. Defaults are the values a missing settings file gives.
struct tShellSettings {
  // Switches of the main section.
  bool confirm_line = true;
  bool confirm_entity = true;
  bool confirm_relation = true;
  bool confirm_view = true;
  bool confirm_diagram = true;
  bool prompt_entity = true;
  bool title_box = false;
  bool scrollbars = false;
  bool snap_to_grid = false;
  bool show_grid = false;
  bool show_printer_grid = false;
  bool auto_expand = true;
  bool zoom_browser_h_cell = true;
  bool display_physical = true;
  bool display_domains = true;
  bool display_ancestor = true;
  bool display_embedded = false;
  bool display_capitalize = true;
  bool display_nulls_bold = true;
  bool syntax_highlight = true;  // "SYNTAX_HIGHLIGHT"
  bool vfp_views = false;        // "VFP_VIEWS"
  bool use_external_editor = false;
  bool delphi_code = false;  // "DELPHI_CODE"
  bool maximized = false;
  bool debug_files = false;
  bool debug = false;  // "Debug"

  // Numbers.
  int32_t grid_x = 50;
  int32_t grid_y = 50;
  int32_t vertex_width = 100;
  int32_t display_relation_label = 2;
  int32_t max_entities_per_diagram = 70;

  // Areas (x, y, width, height).
  tRect window;
  tRect messages_window{340, 280, 300, 200};
  tRect notes_window{340, 280, 300, 200};
  tRect text_window{340, 280, 300, 200};
  tRect edit_window{340, 280, 300, 200};  // also the application view's area of edit windows
  tRect print_margins;                    // "Margins" of section "Print"

  // Texts and folders.
  tString data_directory;  // always ends with "\"
  tString temp_directory;  // "" lets work folders go under the data folder
  tString external_editor;
  tString exe_on_open_close_model;
  tString field_name_template;  // "FIELD_NAME_TEMPLATE"
  tString codepage{"0"};        // "Codepage"
  tString date_format{"DD/MM/YY"};
  tString first_article{"The"};
  tString middle_article{"the"};
  tString last_article{"this"};
  tString parent_phrase{"of"};
  tString child_phrase{"of"};
  tString entity_cap;  // upper-cased
  tString script_file_extention{"PRG"};
  tString default_dbms{"VFP"};  // upper-cased
  tString specific_help_text;   // the extra Help menu entry's text, "" for none
  tString specific_help_file;   // and its help file
  tString create_script{"@MODEL@\\CREATE.SQL"};
  tString modify_script{"@MODEL@\\MODIFY.SQL"};

  // Section "Numerators".
  bool def_numerators = false;
  // Section "Reports": -32768 keeps the report's own margin in that place.
  int16_t report_margins[4] = {-32768, -32768, -32768, -32768};
};

// The last values of the connection dialogs (section "odbc"), their starting values next time.
// The passwords are read from an older file as start values and kept for the run only; the file
// is always written with them empty.
struct tConnectionSettings {
  tString odbc_dbms;
  tString odbc_source;
  tString odbc_uid;
  tString odbc_password;
  tString mdb_source;
  tString mdb_file;
  tString mdb_sytemdb;  // the key is spelled so
  tString mdb_uid;
  tString mdb_password;
  tString paradox_source;
  tString paradox_dir;
  tString paradox_uid;
  tString paradox_password;
};
