#pragma once
// tMetaDictAgent: the program-wide agent of the meta dictionary, as the dictionary file set uses
// it to create, open and check the tables of a model.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"

class tDictTable;

// Builds and checks the model's dictionary tables from the meta dictionary. The running program's
// agent owns the meta dictionary; tests put a double in its place that lays tables out in code.
// Owner: the program folders object (tGlobals), by counted reference.
class tMetaDictAgent : public tClassX {
 public:
  static constexpr int32_t kClassId = 200090002;
  int32_t ClassId() const override { return kClassId; }

  // Runs before every open and create of a model.
  virtual void LoadFieldColumns() = 0;
  // Creates dictionary table `index` (0..29) in the folder through the creating tDictTable
  // constructor; for DDGLB also the first record with DALVO_VER "X8". Null on an engine error.
  virtual tDictTable* CreateTable(int32_t index, const tStr& folder) = 0;
  // Opens dictionary table `index` of the model folder into the work folder: copies it there and
  // checks its layout; a missing table is listed in the messages window and created empty. Null
  // on failure, with `reported` set when the problem was already shown.
  virtual tDictTable* OpenTable(int32_t index, const tStr& modelFolder, const tStr& workFolder,
                                bool& reported, bool force) = 0;
  // The layout check and upgrade of one open table against the layout of dictionary table
  // `layoutIndex` (the program-wide default domains are checked against DDDOM's layout).
  virtual bool CheckLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder, bool force) = 0;
};
