#pragma once
// The texts a model report shows that the dictionary does not hold ready: each view's SQL
// statement, the generated code of triggers and procedures, the column names of alternate keys.
// Before every print or preview of the reports dialog they are computed for the objects the named
// report shows (alternate keys as a list or in detail, the others in detail) and written into the model's
// working tables, without making an unchanged table count as changed.
//
// Owner: the reports dialog keeps one tReportPreparedLists per run, so each object is prepared at
// most once per run; a list whose first value is -1 means its step has covered every object.

#include "foundation/num_list.h"

class tCrystalModelReport;
class tDataModel;
class tTclObj;

struct tReportPreparedLists {
  tNumList Views;                 // view identifiers
  tNumList Procedures;            // procedure identifiers
  tNumList TriggerEntities;       // entity identifiers
  tNumList AlternateKeyEntities;  // entity identifiers
};

// Runs the four steps (views, triggers, procedures, alternate keys) that the report asks for, with
// the program's template interpreter `tcl`.
void prepare_report_data(tDataModel& model, tCrystalModelReport& report, tReportPreparedLists& lists,
                         tTclObj& tcl);
