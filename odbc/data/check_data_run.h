#pragma once
// The data-integrity check run: connect, bring the database names of the model in line (once per
// check command), delete the layout files of the last results, run the check template with the
// model's options, and read the problems it hands back. The template writes its findings into
// the check file of the model's private work folder (deleted before each run, its path handed to
// the template in the Tcl global variable "data_check_file", so a file that someone else left in a
// shared model folder is never read) and its report through the model's current output file,
// the report file of the model folder. Also the opening of one problem's rows in a data window.
// What the run needs of the windows around it comes through tCheckDataHost: the results dialog
// implements it with the main view and the model agent, a test answers it.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "odbc/data/check_data_items.h"

class tDataModel;
class tEntityDescr;
class tNumList;
class tTclObj;

class tCheckDataHost {
 public:
  virtual ~tCheckDataHost() = default;
  // The model agent's ODBC connection step (its dialog when needed); true when the model's
  // connection is open afterwards. It reports its own failures.
  virtual bool ConnectOdbc() = 0;
  // The window the check runs from repaints itself after a dialog closed over it; RedrawActive
  // redraws the active window of the main frame.
  virtual void Repaint() = 0;
  virtual void RedrawActive() = 0;
  // The program's interpreter (null: none can be had; the check does not run).
  virtual tTclObj* GetTclObj() = 0;
  virtual void ShowInfo(const tStr& text) = 0;
  // Yes is the default answer.
  virtual bool AskYesNo(const tStr& text) = 0;
  // Opens the report file for editing, the check's window as the parent.
  virtual void OpenReport(const tStr& reportFile) = 0;
  // Opens the data window of one problem through the model agent: the query, the entity, the
  // caption, the one relationship whose child rows it offers (null: every one), the description,
  // the marked columns (each followed by ","), the layout file.
  virtual void BrowseCheckData(const tStr& statement, tEntityDescr* entity, const tStr& caption,
                               const tNumList* relations, const tStr& description, const tStr& markedColumns,
                               const tStr& layoutFile) = 0;
};

// Lives as long as the results window of one check command; the first run of it sets the
// database names. Holds a counted reference to the model; the host is not owned and outlives it.
class tCheckDataRun {
 public:
  tCheckDataRun(tDataModel* model, tCheckDataHost* host);
  ~tCheckDataRun();
  tCheckDataRun(const tCheckDataRun&) = delete;
  tCheckDataRun& operator=(const tCheckDataRun&) = delete;

  // The whole run. After a template that ran without error `problems` holds the check file's
  // problems (none when the template wrote no file) and `reloaded` is set; otherwise the problems
  // stay as they were. True when problems are listed afterwards.
  bool Run(tCheckDataItems& problems, bool* reloaded = nullptr);

  // Opens the data window of problem `number` (1-based) of the list; nothing for a number out of
  // range. The statement before runs even when the entity no longer exists.
  void EditProblem(const tCheckDataItems& problems, int32_t number);

  bool IsFirstRun() const { return firstRun_; }

  // The problems of the model's last run in this program session whose template ran; none when
  // the model has not been checked since it was opened here. A check file found in the work
  // folder is read only when such a run wrote it: a work folder serves other models after this
  // one, and their statements must never be run on this model's connection.
  static tCheckDataItems LastProblems(tDataModel* model);

  // The files of the check, in the program's path form.
  static tTmpStr CheckFile(tDataModel* model);   // the work folder's DATA_CHK.TXT
  static tTmpStr ReportFile(tDataModel* model);  // the model folder's DATA_CHK.REP
  static tTmpStr TemplateFile();                 // DATA_CHK.TCL of the system folder
  // The data-window layout file of problem `number`: the model folder's "_<number>.CHK".
  static tTmpStr LayoutFile(tDataModel* model, int32_t number);
  // Deletes the files of the model folder whose extension is exactly "CHK".
  static void DeleteLayoutFiles(tDataModel* model);

  // The Tcl global variable that holds the check file's path (native form) during the run.
  static constexpr const char* kCheckFileVariable = "data_check_file";

 private:
  void SetDatabaseNames();

  tRef<tDataModel> model_;
  tCheckDataHost* host_;
  bool firstRun_ = true;
};
