#pragma once
// The report export: a model's dictionary tables (and the program's default domains) copied into
// the report database "dalvo_jet.db" of the model folder, table by table in a fixed order, each in
// one transaction, with the indexes the reports use. Values refused by the report database are
// collected (and go to the log); an error before a table's first row ends the run, the tables
// copied before it stay.

#include <cstdint>
#include <string>
#include <vector>

#include "app/report_database.h"

inline constexpr const char* kReportLogName = "dictjet.log";

struct tJetExportFolders {
  std::string modelFolder;    // without a trailing separator
  std::string programFolder;  // with one
};

// The folders from the command line: "/T=" the model folder and "/X=" the program folder, in either
// order and any case, each value running to the other marker or the end; the arguments are taken
// joined by blanks, so the text may also be split over several. False when a marker is missing.
bool parse_jet_command_line(const std::vector<std::string>& arguments, tJetExportFolders& folders);

// Where the run shows how far it is.
class tJetProgress {
 public:
  virtual ~tJetProgress() = default;
  virtual void Caption(const std::string& text) = 0;
  virtual void Percent(float percent) = 0;
};

struct tJetExportResult {
  int64_t rows = 0;                   // rows copied, all tables
  std::vector<std::string> refusals;  // one line per value refused
  std::string error;                  // the error that ended the run ("" when it ran to its end)
  int32_t errorNumber = 0;
};

// Runs the export; false when an error ended it.
bool run_jet_export(const tJetExportFolders& folders, tJetProgress& progress, tJetExportResult& result);
