#pragma once
// The kinds of window this build of the program does not have yet. A command that would open one
// is greyed wherever it is offered (main menus, tool bands, the tree pane's context menus) and does
// nothing when reached by shortcut or hot key; the main frame and the tree pane each map their
// commands onto these kinds, so this is the one place that says which windows are missing.

#include <array>
#include <cstdint>

enum class tWindowKind : int32_t {
  kDictionaryBrowser,  // the tabbed browser of the dictionary's tables and the model defaults
  kObjectBrowser,      // the browser of one entity, relationship, sub-category or view
  kTemplateDialog,     // the trigger, procedure and DDL template editors
  kScriptDialog,       // the script dialogs (trigger elements, submit script)
  kDataModuleDialog,   // the data-module generator
  kReport,             // the model and manager reports
  kVersionControl,     // the version-control dialog
};

// Whether this build has windows of a kind.
constexpr bool is_window_built(tWindowKind kind) {
  constexpr std::array<tWindowKind, 7> missing = {
      tWindowKind::kDictionaryBrowser, tWindowKind::kObjectBrowser,    tWindowKind::kTemplateDialog,
      tWindowKind::kScriptDialog,      tWindowKind::kDataModuleDialog, tWindowKind::kReport,
      tWindowKind::kVersionControl};
  for (tWindowKind absent : missing)
    if (absent == kind) return false;
  return true;
}
