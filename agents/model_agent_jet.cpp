// tModelAgent: the Jet program's import into and export from the model, run over the model's
// working folder like the container builder's runs (model_agent_vfp.cpp), with five arguments.

#include <string>

#include "agents/model_agent.h"
#include "agents/outside_program_run.h"
#include "foundation/file_name.h"
#include "gui/file_dialog.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "resources/res_ids.h"

namespace {

constexpr const char* kJetProgram = "dvjet32.exe";

}  // namespace

bool tModelAgent::ChooseJetFile(const tStr& given, tString& chosen) {
  chosen = given;
  if (!given.IsEmpty()) return true;
  const tString current = model_->GetSetting("DB_FILE");
  const tString folder = current.IsEmpty() ? tString() : tString(tFileName(current).GetPath());
  tMainView* view = main_view();
  tFileDialog dialog(view != nullptr ? view->AsView() : nullptr, tResStr(IDS_SELECT_JET_DATABASE), folder);
  dialog.SetFilter(tResStr(IDS_MDB_FILTER), 1);
  dialog.SetFileName(current);
  if (!dialog.ChooseOpenFile()) return false;
  chosen = dialog.GetFileName();
  return !chosen.IsEmpty();
}

tOutsideCommand tModelAgent::JetCommand(bool import, const tStr& jetFile) {
  const std::string programFolder = tString(outside_program_folder()).Str();
  const std::string work = tString(GetWorkFolder()).Str();
  tOutsideCommand command;
  command.program = kJetProgram;
  command.arguments = {import ? "/i" : "/e", "/U" + programFolder, "/X" + work,
                       std::string("/M") + jetFile.Str(), "/Lno"};
  command.values = {programFolder, work, jetFile.Str()};
  return command;
}

void tModelAgent::ImportJet(tErd* diagram, const tStr& jetFile) {
  tString file;
  if (!ChooseJetFile(jetFile, file)) return;
  clear_db_error();
  // Unlike the builder's runs, no connection is closed and no hand-off deletion applied.
  RunBringingObjectsIn(diagram, JetCommand(true, file), false);
}

void tModelAgent::ExportJet(tErd* diagram, const tStr& jetFile) {
  tString file;
  if (!ChooseJetFile(jetFile, file)) return;
  clear_db_error();
  tOutsideProgramRun run(model_, JetCommand(false, file));
  // A failed export is reported by the run; the tables come back marked changed either way.
  run.Run(true);
  FinishOutsideRun(diagram);
}
