// The job, parameter and context commands: what the running script job and the calling generator
// put into the template context of the model. None of them writes anything.

#include <string>
#include <vector>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/engine/tcl_obj.h"
#include "codegen/jobs/run/job_run.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// One text of the model as the answer (no argument).
int answer_text(Tcl_Interp* interp, int argc, const char* argv[], tString tDataModel::*member) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  set_text_result(interp, model->*member);
  return TCL_OK;
}

int answer_number(Tcl_Interp* interp, int argc, const char* argv[], int32_t tDataModel::*member) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  set_text_result(interp, std::to_string(model->*member).c_str());
  return TCL_OK;
}

int answer_truth(Tcl_Interp* interp, int argc, const char* argv[], bool tDataModel::*member) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  set_truth_result(interp, model->*member);
  return TCL_OK;
}

// The record of the running job, null when none runs (or its record is gone).
tDescriptor* current_job(tDataModel* model) {
  if (model->CurrentJob == 0) return nullptr;
  tDescriptor* job = model->GetScriptById(model->CurrentJob);
  last_error().Take();
  return job;
}

// The fields of a text whose fields each end with the delimiter (a missing last one is added).
std::vector<std::string> split_fields(std::string text, char delimiter) {
  if (text.empty() || text.back() != delimiter) text += delimiter;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return fields;
}

}  // namespace

int output_file(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDescriptor> job(current_job(model));
  if (!job) {
    set_text_result(interp, model->CurrentOutputFile);
    return TCL_OK;
  }
  const char mode = field_letter(job.Get(), "MODE");
  const tString outputFile(job_file_path(model, field_text(job.Get(), "SCRIPT")));
  const tString tempFile(job_temp_file(model));
  if (job_writes_through_temp(mode, outputFile, tempFile)) {
    // A job writes into the temporary file first: this process's own, so that two copies of the
    // program never write into each other's.
    set_text_result(interp, tempFile);
  } else {
    set_text_result(interp, outputFile);
  }
  return TCL_OK;
}

int template_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDescriptor> job(current_job(model));
  set_text_result(interp, job ? field_text(job.Get(), "TITLE") : tTmpStr());
  return TCL_OK;
}

int param_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  tRef<tDescriptor> job(current_job(model));
  if (!job) return TCL_OK;
  for (const std::string& field : split_fields(field_text(job.Get(), "PARAMETERS").Str(), ','))
    Tcl_AppendElement(interp, field.c_str());
  return TCL_OK;
}

int param_as_string(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  tRef<tDescriptor> job(current_job(model));
  set_text_result(interp, job ? field_text(job.Get(), "PARAMETERS") : tTmpStr());
  return TCL_OK;
}

int odbc_param_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const std::string text = tString(model->OdbcParams.Trim()).Str();
  if (text.empty()) return TCL_OK;
  for (const std::string& field : split_fields(text, text.back())) Tcl_AppendElement(interp, field.c_str());
  return TCL_OK;
}

int current_output_file(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentOutputFile);
}
int current_trigger(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_number(interp, argc, argv, &tDataModel::CurrentTrigger);
}
int current_object(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_number(interp, argc, argv, &tDataModel::CurrentObject);
}
int current_object_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentObjectName);
}
int current_object_parent_name(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentObjectParentName);
}
int current_owner(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentOwner);
}
int current_object_owner(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentObjectOwner);
}
int current_text(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::CurrentText);
}
int drop_data(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_text(interp, argc, argv, &tDataModel::DropData);
}
int check_exist(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_truth(interp, argc, argv, &tDataModel::CheckExist);
}
int create_pk(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_truth(interp, argc, argv, &tDataModel::CreatePk);
}
int create_ak(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_truth(interp, argc, argv, &tDataModel::CreateAk);
}
int create_indexes(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_truth(interp, argc, argv, &tDataModel::CreateIndexes);
}
int create_checks(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_truth(interp, argc, argv, &tDataModel::CreateChecks);
}

int get_select_params(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  const int32_t position = arg_number(argv[1]);
  const bool inside = position >= 1 && position <= model->SelectParams.Count();
  set_text_result(interp, inside ? tStr(model->SelectParams.At(position)->Str()) : tStr());
  return TCL_OK;
}

int model_path(ClientData, Tcl_Interp* interp, int, const char* argv[]) {
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  std::string folder = model->GetFolder().Str();
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  set_text_result(interp, folder.c_str());
  return TCL_OK;
}
