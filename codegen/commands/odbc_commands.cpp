// ODBC statement commands: statements on the model's connection in the engine's 20 statement
// slots, their rows and column names, the last error text, whether the connection is open and
// the values of its connect string.

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/commands/command_support.h"
#include "codegen/commands/template_commands.h"
#include "codegen/engine/statement_slots.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"

namespace {

// Column values are read in pieces of this size (with the terminating NUL).
constexpr SQLLEN kFetchBuffer = 8096;

// Drops the statements of a connection that closes, so no slot keeps a handle of it.
class tSlotCloser : public tOdbcCloseListener {
 public:
  void ConnectionClosing(const tStr&, SQLHDBC connection) override { free_statement_slots_of(connection); }
};

tSlotCloser slotCloser;

tTmpStr model_connection(tDataModel* model) {
  return tString(tString(model->GetSetting("CONNECT")).Trim());
}

// Slot number n (1 to 20) as an index, -1 outside.
int32_t slot_index(const char* text) {
  const int32_t number = arg_number(text);
  return number >= 1 && number <= kStatementSlotCount ? number - 1 : -1;
}

SQLHSTMT slot_statement(int32_t index) {
  return static_cast<SQLHSTMT>(StatementSlots[index]);
}

// One column of the current row read whole (a value longer than the buffer comes in pieces
// while the driver reports truncation); false when it is NULL.
bool read_column(SQLHSTMT statement, SQLUSMALLINT column, std::string& value) {
  value.clear();
  std::vector<char> buffer(kFetchBuffer);
  for (;;) {
    buffer[0] = '\0';
    SQLLEN indicator = 0;
    const SQLRETURN code = SQLGetData(statement, column, SQL_C_CHAR, buffer.data(), kFetchBuffer, &indicator);
    if (code == SQL_NO_DATA) return true;
    if (!odbc_succeeded(code)) return true;
    if (indicator == SQL_NULL_DATA) return false;
    const bool truncated =
        code == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= kFetchBuffer);
    if (!truncated) {
      value.append(buffer.data());
      return true;
    }
    value.append(buffer.data(), static_cast<std::size_t>(kFetchBuffer - 1));
  }
}

bool is_secret_key(const char* key) {
  std::string upper;
  for (const char* at = key; *at != '\0'; ++at)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*at)));
  const std::size_t first = upper.find_first_not_of(" \t");
  const std::size_t last = upper.find_last_not_of(" \t");
  upper = first == std::string::npos ? std::string() : upper.substr(first, last - first + 1);
  return upper == "PWD" || upper == "PASSWORD";
}

}  // namespace

int execute_odbc_statement(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (argc < 2) {
    wrong_arg_count(interp, argc, argv, 1);
    return TCL_ERROR;
  }
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  // Reporting is on unless the one further argument is the current word for false.
  const tCommandTexts& texts = command_texts();
  const char* falseValue =
      Tcl_GetVar2(interp, texts.defaultsArray.Str(), texts.falseElement.Str(), TCL_GLOBAL_ONLY);
  const bool report = !(argc == 3 && falseValue != nullptr && std::strcmp(argv[2], falseValue) == 0);
  tOdbcObj* odbc = odbc_object();
  odbc->AddCloseListener(&slotCloser);
  const tString name = model_connection(model);
  SQLHDBC connection = odbc->GetConnection(name);
  int32_t free = -1;
  for (int32_t index = 0; index < kStatementSlotCount && free < 0; ++index) {
    if (StatementSlots[index] == nullptr) free = index;
  }
  if (connection == nullptr || free < 0) {
    set_text_result(interp, "0");
    return TCL_OK;
  }
  odbc->LastError = "";
  SQLHSTMT statement = nullptr;
  SQLRETURN code = SQLAllocStmt(connection, &statement);
  if (code == SQL_SUCCESS)
    code = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(argv[1])), SQL_NTS);
  // Mended: a statement the driver answered with a notice (SQL_SUCCESS_WITH_INFO) ran; it keeps
  // its slot, and the notice stands in the error text.
  if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) {
    if (code == SQL_SUCCESS_WITH_INFO) odbc->CollectErrors(name, statement, nullptr);
    StatementSlots[free] = statement;
    StatementSlotConnections[free] = connection;
    set_text_result(interp, std::to_string(free + 1).c_str());
    return TCL_OK;
  }
  odbc->CollectErrors(name, statement, statement == nullptr ? connection : nullptr);
  if (statement != nullptr) SQLFreeStmt(statement, SQL_DROP);
  if (!odbc->LastError.IsEmpty() && report) {
    set_text_result(interp, odbc->LastError);
    return TCL_ERROR;
  }
  set_text_result(interp, "0");
  return TCL_OK;
}

int odbc_fetch(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 2)) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const int32_t index = slot_index(argv[1]);
  if (index < 0) return TCL_ERROR;
  SQLHSTMT statement = slot_statement(index);
  if (statement == nullptr || SQLFetch(statement) != SQL_SUCCESS) {
    Tcl_SetVar(interp, argv[2], "0", 0);
    return TCL_OK;
  }
  const tResStr nullsName(IDS_TCL_NULLS_LIST);
  Tcl_SetVar(interp, nullsName.Str(), "", TCL_GLOBAL_ONLY);
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement, &columns);
  std::string value;
  for (SQLSMALLINT column = 1; column <= columns; ++column) {
    const bool present = read_column(statement, static_cast<SQLUSMALLINT>(column), value);
    Tcl_AppendElement(interp, value.c_str());
    Tcl_SetVar(interp, nullsName.Str(), present ? "0" : "1",
               TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
  }
  Tcl_SetVar(interp, argv[2], "1", 0);
  return TCL_OK;
}

int odbc_col_names(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const int32_t index = slot_index(argv[1]);
  if (index < 0) return TCL_ERROR;
  SQLHSTMT statement = slot_statement(index);
  if (statement == nullptr) return TCL_OK;
  tRef<tStringList> names(odbc_object()->GetColumnNames(statement));
  for (int32_t position = 1; names && position <= names->Count(); ++position)
    Tcl_AppendElement(interp, names->At(position)->Str());
  return TCL_OK;
}

int odbc_free_handle(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  Tcl_ResetResult(interp);
  const int32_t index = slot_index(argv[1]);
  if (index >= 0 && StatementSlots[index] != nullptr) {
    SQLFreeStmt(slot_statement(index), SQL_DROP);
    StatementSlots[index] = nullptr;
    StatementSlotConnections[index] = nullptr;
  }
  return TCL_OK;
}

int odbc_error(ClientData, Tcl_Interp* interp, int, const char*[]) {
  set_text_result(interp, odbc_object()->LastError);
  return TCL_OK;
}

int odbc_connected(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 0)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  set_truth_result(interp, odbc_object()->IsConnected(model_connection(model)));
  return TCL_OK;
}

int odbc_connect_param(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  if (wrong_arg_count(interp, argc, argv, 1)) return TCL_ERROR;
  tDataModel* model = command_model(interp, argv[0]);
  if (model == nullptr) return TCL_ERROR;
  // The password of the connection is never handed to a template.
  if (is_secret_key(argv[1])) {
    set_text_result(interp, "");
    return TCL_OK;
  }
  set_text_result(interp, odbc_object()->GetConnectParam(model_connection(model), argv[1]));
  return TCL_OK;
}
