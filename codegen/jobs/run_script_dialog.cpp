#include "codegen/jobs/run_script_dialog.h"

#include <utility>
#include <vector>

#include "agents/model_agent.h"
#include "dictionary/notices/agent_of.h"
#include "foundation/file_name.h"
#include "gui/app_view.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/handler.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "odbc/dialog/echo_text_window.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_obj.h"
#include "platform/os/path.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kBrowse = 30270;           // "Browse"
constexpr uint32_t kAllFiles = 31767;         // "All Files|*.*|"
constexpr uint32_t kFileMissing = 32214;      // "File %s does not exist"
constexpr uint32_t kAskViewLog = 32431;       // "View Script Execution Log File ?"
constexpr uint32_t kExecutingScript = 32432;  // "Executing Script"

tRunScriptServices& services() {
  static tRunScriptServices installed;
  return installed;
}

tOdbcEchoWindow* open_script_window(const tStr& caption) {
  if (services().openScriptWindow) return services().openScriptWindow(caption);
  return open_echo_text_window(caption);
}

void close_script_window(tOdbcEchoWindow* window) {
  if (services().openScriptWindow) {
    if (services().closeScriptWindow) services().closeScriptWindow(window);
    return;
  }
  close_echo_text_window(window);
}

// The ODBC object the model agent connects on (the one the run must use too).
tOdbcObj* model_odbc(tDataModel* model) {
  auto* agent = dynamic_cast<tModelAgent*>(erd_agent_of(model));
  return agent != nullptr ? agent->GetOdbcObject() : odbc_object();
}

// The model's own connection open, through the agent's connect step when it is not yet.
bool connect_model(tDataModel* model) {
  if (services().connectOdbc) return services().connectOdbc(model);
  const tString connection = tString(tString(model->GetSetting("CONNECT")).Trim());
  tOdbcObj* odbc = model_odbc(model);
  if (!connection.IsEmpty() && odbc->IsConnected(connection)) return true;
  tErdAgent* agent = erd_agent_of(model);
  if (agent == nullptr || !agent->ConnectOdbc(false, tString())) return false;
  // The connect step may have named the connection.
  return odbc->IsConnected(tString(tString(model->GetSetting("CONNECT")).Trim()));
}

// A relative name is taken from the program's data folder, without making that folder current.
tString resolved_script_name(const tString& name) {
  if (name.IsEmpty()) return name;
  tFileName path(name);
  const bool absolute = !tString(path.GetDrive()).IsEmpty() || is_path_separator(name.Str()[0]);
  tGlobals* globals = program_globals();
  if (!absolute && globals != nullptr && !globals->DataFolder().IsEmpty())
    path = tString(globals->DataFolder()).Concat(name);
  const tString full = path.FullPath();
  return full.IsEmpty() ? tString(path) : full;
}

tString trimmed(const tStr& text) {
  return tString(tString(text).Trim());
}

}  // namespace

tRunScriptServices set_run_script_services(tRunScriptServices installed) {
  std::swap(services(), installed);
  return installed;
}

bool submit_script_file(tWindow* owner, tDataModel* model, const tStr& fileName, bool* failed) {
  if (failed != nullptr) *failed = false;
  if (model == nullptr) return false;
  const tString name = resolved_script_name(trimmed(fileName));
  if (name.IsEmpty() || !tFileName(name).FileExists()) {
    tString message;
    show_warning_box(
        format_res_string(message, kFileMissing, name.IsEmpty() ? trimmed(fileName).Str() : name.Str()));
    return false;
  }
  if (!connect_model(model)) return false;
  tOdbcObj* odbc = model_odbc(model);
  const tString separator = model->GetDbmsesDescr() != nullptr
                                ? tString(model->GetDbmsesDescr()->GetBlockSep(model->GetSetting("DBMS")))
                                : tString();
  tOdbcEchoWindow* window = open_script_window(tResStr(kExecutingScript));
  bool errorFound = false;
  const bool ran = odbc->RunScriptFile(model->GetSetting("CONNECT"), name, 1, errorFound, window, separator);
  close_script_window(window);
  if (failed != nullptr) *failed = errorFound;
  if (errorFound &&
      show_message_box(owner != nullptr ? owner->GetHandle() : nullptr, MB_YESNO, 1, MB_ICONQUESTION,
                       tResStr(IDS_PRODUCT_NAME), "%s", tResStr(kAskViewLog).Str()) == IDYES)
    model->EditFile(odbc->GetLogFileName(), owner, true, nullptr);
  return ran;
}

tRunScriptDialog::tRunScriptDialog(tWindow* parent, tDataModel* model)
    : tDialog(tRect{0, 0, 224, 67}, parent), model_(model) {
  SetText("Submit Script");
  SetHelpTopic(kHelpTopic);
  auto area = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };
  auto button = [&](int32_t x, int32_t y, int32_t width, int32_t height, const char* text, tHandler handler) {
    auto* made = new tPushButton(area(x, y, width, height), this);
    made->SetText(text);
    made->SetHandler(this, handler, 0);
    return made;
  };
  constexpr int32_t kGroupX = 7;
  constexpr int32_t kGroupY = 7;
  group_ = new tGroupBox(area(kGroupX, kGroupY, 210, 32), this);
  group_->SetText("Script");
  scriptEdit_ = new tEditLine(area(kGroupX + 7, kGroupY + 12, 123, 13), this);
  browseButton_ =
      button(kGroupX + 131, kGroupY + 12, 15, 13, "...", make_handler(&tRunScriptDialog::OnBrowseScript));
  editButton_ =
      button(kGroupX + 153, kGroupY + 11, 50, 14, "Edit...", make_handler(&tRunScriptDialog::OnEditScript));
  submitButton_ = button(53, 46, 56, 14, "Submit Script...", make_handler(&tRunScriptDialog::OnSubmit));
  submitButton_->SetDefault(true);
  closeButton_ = button(113, 46, 50, 14, "&Close", make_handler(&tRunScriptDialog::OnClose));
  helpButton_ = button(167, 46, 50, 14, "&Help", make_handler(&tRunScriptDialog::OnHelp));
  CenterInParent();
  scriptEdit_->SetText(model->GetSetting("SQL_U_FILE"));
  scriptEdit_->SetFocus();
}

tRunScriptDialog::~tRunScriptDialog() = default;

tTmpStr tRunScriptDialog::GetScriptName() {
  if (scriptEdit_ == nullptr || scriptEdit_->GetHandle() == nullptr) return tTmpStr("");
  return scriptEdit_->GetText();
}

bool tRunScriptDialog::OnBrowseScript(tClassX*, int32_t) {
  const tFileName current{tString(GetScriptName())};
  tRef<tFileDialog> browse(new tFileDialog(this, tResStr(kBrowse), current.GetPath()));
  browse->SetFilter(tResStr(kAllFiles), 1);
  browse->SetFileName(current);
  if (browse->ChooseOpenFile()) scriptEdit_->SetText(browse->GetFileName());
  return true;
}

bool tRunScriptDialog::OnEditScript(tClassX*, int32_t) {
  model_->EditFile(trimmed(GetScriptName()), this, false, model_->GetSourceDoc(false));
  return true;
}

bool tRunScriptDialog::OnSubmit(tClassX*, int32_t) {
  const tString name = GetScriptName();
  model_->PutSetting("SQL_U_FILE", name);
  submit_script_file(this, model_.Get(), name);
  SetFocus();
  return true;
}

bool tRunScriptDialog::OnClose(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tRunScriptDialog::OnHelp(tClassX*, int32_t) {
  return HelpHandler(this, nullptr, 0);
}

int32_t run_submit_script_dialog(tWindow* parent, tDataModel* model, tString& scriptFile) {
  if (model == nullptr) return 0;
  tRef<tRunScriptDialog> dialog(new tRunScriptDialog(parent, model));
  dialog->GetScriptEdit()->SetText(scriptFile);
  const int32_t result = dialog->Execute(false);
  scriptFile = dialog->GetScriptName();
  dialog->Kill();
  return result;
}
