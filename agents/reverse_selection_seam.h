#pragma once
// The selection step of reverse engineering as plain data: which tables of a source to take over
// and, when reverse engineering (not attaching) an SQL source, the owner and the optional kinds
// of the "Reverse Engineering" options dialog. The GUI installs an answerer that shows the real
// dialog (the options dialog, or the pick list of the sorted table names), a test one that
// chooses by script. Without an answerer the selection answers Cancel.
//
// The chosen names and kinds correspond position by position; a kind of 2 marks a table whose
// entity is already in the model (shown with "*" under "In Model"), 0 a new one; a name may be
// chosen more than once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class tDataModel;

// The optional kinds of the options dialog, all off when it is not shown.
struct tReverseOptions {
  bool views = false;
  bool triggers = false;
  bool procedures = false;
  bool domains = false;
  bool rules = false;
  bool defaults = false;
  bool tableSpaces = false;
  bool objectTypes = false;  // user-defined types
  bool sequences = false;
};

struct tReverseSelection {
  // What the dialog is given.
  bool optionsDialog = false;  // the options dialog, which reads the source's tables itself
  tDataModel* model = nullptr;
  std::string source;               // the data-source name
  std::vector<std::string> tables;  // the pick list's names, sorted
  std::string linkConnect;          // the pick list's mark of entities linked to this source
  // What the user chose.
  std::vector<std::string> chosen;
  std::vector<int32_t> kinds;
  std::string owner;  // options dialog only
  tReverseOptions options;
};

// The dialog's result: not 0 on OK.
using tReverseSelectionAnswerer = std::function<int32_t(tReverseSelection& selection)>;

// Installs the answerer (an empty one: every selection is cancelled); returns the previous one.
tReverseSelectionAnswerer set_reverse_selection_answerer(tReverseSelectionAnswerer answerer);
int32_t run_reverse_selection(tReverseSelection& selection);
