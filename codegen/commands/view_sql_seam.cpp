/*
 * Runs a view's template in the program's Tcl interpreter and brings back the SQL statement it
 * leaves in a variable. The lists and clauses of the view go in as global variables, the script is
 * evaluated against the model, and the statement variable is read afterwards. These globals
 * outlive the run, so each run sets all its inputs again and clears the output first.
 */
#include "codegen/commands/view_sql_seam.h"

#include <tcl.h>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_error.h"
#include "gui/text/res_str.h"
#include "model/script_services.h"
#include "views/view_sql_seam.h"

namespace {

// Catalog ids of the VIEW templates' variables.
constexpr uint32_t kFieldsListVar = 37161;
constexpr uint32_t kJoinListVar = 37162;
constexpr uint32_t kGroupListVar = 37163;
constexpr uint32_t kOrderListVar = 37164;
constexpr uint32_t kFromListVar = 37165;
constexpr uint32_t kStatementVar = 37166;

// A list of lists built element by element, so that every text stays one element whatever
// braces, backslashes or brackets it holds.
Tcl_Obj* list_object(const std::vector<tViewSqlRow>& rows) {
  // Rows {"a b", "c"} and {"d"} become the Tcl list {{a b} c} d.
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const tViewSqlRow& row : rows) {
    Tcl_Obj* element = Tcl_NewListObj(0, nullptr);
    for (const tString& text : row)
      Tcl_ListObjAppendElement(nullptr, element, Tcl_NewStringObj(text.Str(), -1));
    Tcl_ListObjAppendElement(nullptr, list, element);
  }
  return list;
}

class tTclViewTemplateRunner : public tViewTemplateRunner {
 public:
  bool Run(tDataModel* model, const tStr& code, const tViewSqlLists& lists, const tStr& label,
           tString& statement) override {
    statement = "";
    // A view's statement may be the session's first template run, before any generator made the
    // program's engine: then it is made here.
    auto* engine = dynamic_cast<tTclObj*>(template_engine());
    // Two cases leave engine null: no engine exists, and one is made, or the present one is of
    // another type, and the run fails.
    if (engine == nullptr && template_engine() == nullptr) engine = program_tcl_obj();
    if (engine == nullptr) return false;
    Tcl_Interp* interp = engine->Interp();
    const std::pair<uint32_t, const std::vector<tViewSqlRow>*> variables[] = {{kFieldsListVar, &lists.fields},
                                                                              {kJoinListVar, &lists.joins},
                                                                              {kGroupListVar, &lists.groups},
                                                                              {kOrderListVar, &lists.orders},
                                                                              {kFromListVar, &lists.from}};
    for (const auto& [id, rows] : variables)
      Tcl_SetVar2Ex(interp, tResStr(tResID(id)).Str(), nullptr, list_object(*rows), TCL_GLOBAL_ONLY);
    const std::pair<const char*, tString> clauses[] = {
        {"_view_where", lists.where},
        {"_view_having", lists.having},
        {"_view_distinct", tString(lists.distinct ? "1" : "0")},
        {"_view_set_query", lists.setQuery}};
    for (const auto& [name, text] : clauses)
      Tcl_SetVar2Ex(interp, name, nullptr, Tcl_NewStringObj(text.Str(), -1), TCL_GLOBAL_ONLY);
    const tString statementVar = tResStr(tResID(kStatementVar));
    // Removes the statement of an earlier run, so that a template that sets none cannot pass off
    // the old one. Unsetting a variable that does not exist does no harm.
    Tcl_UnsetVar(interp, statementVar.Str(), TCL_GLOBAL_ONLY);
    if (!engine->EvalScript(code, model)) {
      report_template_error(*engine, label);
      return false;
    }
    statement = engine->GetVar(statementVar);
    return true;
  }
};

}  // namespace

bool install_view_template_runner() {
  // Static, because the seam receives the runner's address and uses it after this function has
  // returned. Being local, it is constructed on the first call, even when that comes from another
  // source's static initialiser.
  static tTclViewTemplateRunner runner;
  static const bool installed = (set_view_template_runner(&runner), true);
  return installed;
}
