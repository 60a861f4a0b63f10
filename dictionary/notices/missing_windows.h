#pragma once
// The kinds of window, and of operation behind a command, this build of the program does not
// have yet. A command that would open one is greyed wherever it is offered (main menus, tool
// bands, the tree pane's and the diagrams' context menus) and does nothing when reached by
// shortcut or hot key; the main frame, the tree pane and the diagram elements each map their
// commands onto these kinds, so this is the one place that says which windows are missing.

#include <array>
#include <cstdint>

enum class tWindowKind : int32_t {
  kDictionaryBrowser,     // the tabbed browser of the model's entities, fields, indexes,
                          // relationships and alternate keys
  kObjectBrowser,         // the tabbed browser of one entity and its fields, indexes,
                          // relationships and alternate keys
  kTableBrowser,          // the browsers of the other dictionary tables (model settings, domains,
                          // views, triggers, constraints, procedures, checks, connections, storage,
                          // sequences), the model defaults and the meta dictionary's layouts (Manager)
  kAttributeInspector,    // the one-record browser of a relationship or a sub-category
  kDataBrowser,           // the window of a table's physical data
  kTemplateDialog,        // the trigger elements, trigger, procedure and DDL template editors
  kScriptDialog,          // the submit-script dialog
  kReport,                // the model and manager reports
  kVersionControl,        // the version-control dialog
  kModelCompare,          // the comparison of two models that Merge runs and shows
  kDatabaseSync,          // the dialogs of synchronising a database with the model
  kContainerDialog,       // the database-container dialogs (containers and free tables, their sync)
  kDataCheckDialog,       // the data-integrity check's options and results
  kCopyDataDialog,        // the choice of the sources Import Data copies between
  kSetNamesDialog,        // the choice of database object names
  kIntegrityRulesDialog,  // the referential-integrity rules of one relationship
  kCustomScriptsDialog,   // the custom scripts and reports
  kCopyFieldsDialog,      // the choice of the fields Copy Fields copies
  kLogicalViewBrowser,    // the browser of a logical view's definition
  kViewSqlWindow,         // the window of a logical view's SQL statement
  kDiagramDescription,    // the description editor of an embedded diagram
};

// Whether this build has windows of a kind.
constexpr bool is_window_built(tWindowKind kind) {
  constexpr std::array missing = {
      tWindowKind::kVersionControl,
  };
  for (tWindowKind absent : missing)
    if (absent == kind) return false;
  return true;
}

// One command of a menu that needs a window of a kind: its caption as the menu shows it and,
// for the README's list, where it is offered when not everywhere.
struct tMissingCommand {
  const char* caption;
  const char* where;  // empty: wherever the caption is offered
  tWindowKind kind;
};
