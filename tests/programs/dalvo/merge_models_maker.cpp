// Makes the two models of the merge's display test in a program folder, with the program's own
// code:  merge_models_maker <program folder>
// "Shop" and "Branch" for MYSQL 5, each with its (empty) main diagram, the domain D_MONEY (DECIMAL, 12,2 in
// Shop and 14,2 in Branch) and the procedure P_CLOSE_ORDERS (its code "BEGIN END" in Shop, "BEGIN NULL; END"
// in Branch); both catalogued in the folder. Ends with 0 once both are saved and closed, 1 with a message
// otherwise.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "app/startup/dalvo_view.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/code_base.h"
#include "gui/gui.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "model/data_model_list.h"
#include "model/meta_report.h"
#include "platform/win32/win32.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/large_model.h"
#include "tests/support/test_paths.h"

namespace {

class tQuietReport : public tMetaReport {
 public:
  void Line(const tStr&) override {}
};

void pump() {
  MSG message{};
  for (int count = 0; count < 100000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

constexpr int32_t kMysqlDecimal = 92210;  // DECIMAL(,) of the program-wide base types

// A new row of the set with the values, as a browser's Append fills one.
bool append(tTableDescr* set, const std::vector<std::pair<const char*, std::string>>& values) {
  if (set == nullptr) return false;
  const int32_t record = set->Append();
  if (record <= 0) return false;
  tRef<tDescriptor> row(set->GetItem(record));
  if (!row) return false;
  for (const auto& [name, value] : values)
    if (!row->PutField(value.c_str(), row->FindText(name))) return false;
  row->Flush();
  return true;
}

// One model: its main diagram, the domain and the procedure.
const char* make_model(const char* name, const char* folder, int32_t moneyLength, const char* code) {
  tRef<large_model::tQuietAgent> maker(new large_model::tQuietAgent);
  if (!maker->CreateModel(name, folder, false, "MYSQL 5")) return "create";
  tDataModel* model = maker->GetModel();
  const int32_t domainId = model->PeekId(ID_DOM);
  if (model->GetDomainsDescr() == nullptr || model->GetDomainsDescr()->Append() <= 0)
    return "add the domain to";
  {
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(domainId)));
    if (!domain || !domain->CopyTypeFrom(kMysqlDecimal)) return "type the domain of";
    domain->PutField("D_MONEY", domain->FindText("D_NAME"));
    domain->PutField(std::to_string(moneyLength).c_str(), domain->FindText("LEN"));
    domain->PutField("2", domain->FindText("DEC"));
    domain->Flush();
  }
  if (!append(model->GetProceduresDescr(),
              {{"NAME", "P_CLOSE_ORDERS"}, {"TYPE", "PROCEDURE"}, {"CODE", code}}))
    return "add the procedure to";
  if (!maker->CommitModel()) return "commit";
  tErd* main = maker->NewDiagram(large_model::kMainDiagram);
  if (main == nullptr) return "make the diagram of";
  if (!maker->SaveDiagrams(true)) return "save the diagram of";
  maker->Close();
  maker->Cleanup();
  return nullptr;
}

int fail(const char* model, const char* what, const tScriptedMessageBoxes& boxes) {
  std::fprintf(stderr, "merge_models_maker: cannot %s the model %s\n", what, model);
  for (const tMessageBoxRequest& box : boxes.Shown()) std::fprintf(stderr, "  box: %s\n", box.text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
    std::fprintf(stderr, "usage: merge_models_maker <program folder>\n");
    return 2;
  }
  const std::filesystem::path home = argv[1];
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("dalvo-merge-models-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch / "work");
  setenv("DALVO_HOME", home.c_str(), 1);
  int result = 0;
  {
    use_offscreen_platform();
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tCodeBase::Instance()->Init();
    tResModule::Get().SetLibrary(test_resource_library());
    if (!tGUI::Get().SetResourceLibrary(test_resource_library())) return 1;
    tQuietReport report;
    set_meta_report(&report);
    tScriptedMessageBoxes boxes;
    tRef<tGlobals> globals(new tGlobals(home.c_str(), (scratch / "work").c_str()));
    tRef<tMetaDictAgent> metaAgent(new tMetaDictAgent(home.c_str()));
    tRef<tDataModelListAgent> listAgent(new tDataModelListAgent);
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    set_program_globals(globals.Get());
    tRef<tDalvoView> frame(new tDalvoView());
    frame->SetArea(tRect{0, 0, 1400, 950});
    frame->Show();
    pump();
    tRef<tDataModelList> catalog(new tDataModelList(home.c_str()));
    listAgent->SetModelList(catalog.Get());
    if (!listAgent->OpenCatalog()) result = fail("list", "open", boxes);
    struct tModel {
      const char* name;
      int32_t moneyLength;
      const char* code;
    };
    for (const tModel& made : {tModel{"Branch", 14, "BEGIN NULL; END"}, tModel{"Shop", 12, "BEGIN END"}}) {
      if (result != 0) break;
      const std::filesystem::path folder = home / made.name;
      if (!listAgent->AddToCatalog(made.name, folder.c_str())) {
        result = fail(made.name, "catalogue", boxes);
      } else if (const char* failed = make_model(made.name, folder.c_str(), made.moneyLength, made.code)) {
        result = fail(made.name, failed, boxes);
      }
      catalog->Unlock(made.name);
    }
    listAgent->SetModelList(nullptr);
    frame->Kill();
    frame.Reset(nullptr);
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals.Reset(nullptr);
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (result == 0) std::printf("made Shop and Branch\n");
  return result;
}
