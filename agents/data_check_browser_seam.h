#pragma once
// The data window of one problem of a data-integrity check, as the model agent asks for it: an
// installable function that the browsers' side fills (browsers/data_check_browser_window.h) and
// a test replaces. Nothing installed: no window opens.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tErdAgent;
class tNumList;

// What the window shows: the check's statement over the entity's table on the connection, the
// child rows of the listed relationships of which the entity is the parent (null: every one),
// the marked columns (names, each followed by ","), the description that "Describe" shows, and
// the layout kept in the layout file.
struct tDataCheckBrowserRequest {
  tString caption;
  tString connection;  // the model's CONNECT
  tString statement;   // the check's SELECT
  tString tableName;   // the entity's source table
  tString entityName;
  tString description;
  tString markedColumns;
  tString layoutFile;
  const tNumList* relations = nullptr;  // not owned; null: every relationship
  uint16_t helpTopic = 127;
};

// Opens the window and shows it; true when it opened. A failing statement is shown as a warning
// with the connection's last error; a statement that selects no row opens nothing. The window
// lives until the user closes it (the agent does not keep it).
using tDataCheckBrowserOpener =
    std::function<bool(tErdAgent* agent, const tDataCheckBrowserRequest& request)>;
tDataCheckBrowserOpener& data_check_browser_opener();
