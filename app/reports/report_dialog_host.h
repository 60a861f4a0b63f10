#pragma once
// What the report configuration dialog asks of the reports dialog that runs it: the model report
// it edits, the list that maps its rows to topics, and whether a report name is taken. The reports
// dialog implements it; tests answer it with a small stand-in.

#include "foundation/num_list.h"
#include "foundation/string.h"

class tCrystalModelReport;

class tReportDialogHost {
 public:
  virtual ~tReportDialogHost() = default;
  virtual tCrystalModelReport& ModelReport() = 0;
  // Row n + 1 of the configuration dialog's item list shows topic RowTopics().Get(n).
  virtual tNumList& RowTopics() = 0;
  // True when the reports list holds `name` (any case) or the data folder holds its "CRP" file.
  virtual bool IsReportNameTaken(const tStr& name) = 0;
  // The folder of the configuration files, ending with a separator.
  virtual tString ConfigFolder() = 0;
};
