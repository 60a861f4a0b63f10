#pragma once
// tCompareSelectHost: what a model comparison asks of the user and of the program around it,
// kept narrow so that the engine stays headless. The program implements it with the compare
// selection dialog and the main window; a test answers it with a script of its own.
//
// Owner: whoever creates the engine keeps the host alive for the engine's whole life; the engine
// borrows it and never releases it.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

class tDataModel;
class tErd;
class tModelCompare;

// What the user ticked in the selection dialog, box by box. The engine turns the boxes into its
// kind choices with its gates (a ticked "Storage" box compares storages only where both
// database systems have them).
struct tCompareSelection {
  std::vector<int32_t> entityIds;     // the current model's entities to compare, in the order chosen
  bool checkObjectsNotFound = false;  // "Check Objects not found in ..." (the stored choice)
  bool dbcs = false;                  // "Dbcs": Visual FoxPro containers
  bool storage = false;               // "Storage": storages and table spaces
  bool sequences = false;
  bool rulesOrUserTypes = false;  // the box that reads "Rules" or "User Types"
  bool defaults = false;
  bool domains = false;
  bool procedures = false;
  bool views = false;
  bool connections = false;
  bool modelAttributes = false;  // "Check Attributes Stored at Model Level"
};

class tCompareSelectHost {
 public:
  virtual ~tCompareSelectHost() = default;

  // The selection dialog over the engine (its gates and archive flag decide what it offers),
  // the current model and the diagram document of the active window (null when none). False
  // when the user cancels; then the selection is not read.
  virtual bool AskSelection(tModelCompare& engine, tDataModel* current, tErd* diagram,
                            tCompareSelection& selection) = 0;
  // The main window refreshes its active child window once the dialog is gone.
  virtual void RefreshActiveChild() {}
  // The program setting "VFP_VIEWS" (logical views over containers in SQL models).
  virtual bool VfpViews() { return false; }
};
