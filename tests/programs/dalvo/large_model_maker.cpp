// Makes a large model in a program folder for the display tests, with the program's own code:
//   large_model_maker <program folder> <model name> <entities> <fields per entity>
// The program folder is one the program has filled at its first start; the model goes into a
// folder of its name there, is catalogued there and has its main diagram with every entity
// placed. Ends with 0 once the model is saved and closed, 1 with a message otherwise.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "app/startup/dalvo_view.h"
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

int fail(const char* what, const tScriptedMessageBoxes& boxes) {
  std::fprintf(stderr, "large_model_maker: cannot %s the model\n", what);
  for (const tMessageBoxRequest& box : boxes.Shown()) std::fprintf(stderr, "  box: %s\n", box.text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: large_model_maker <program folder> <model name> <entities> <fields>\n");
    return 2;
  }
  const std::filesystem::path home = argv[1];
  const std::string name = argv[2];
  const int32_t entities = std::atoi(argv[3]);
  const int32_t fields = std::atoi(argv[4]);
  if (entities <= 0 || fields <= 0 || !std::filesystem::is_directory(home)) {
    std::fprintf(stderr, "large_model_maker: no program folder %s, or no entities or fields\n", argv[1]);
    return 2;
  }
  // The main window the diagram takes its styles from reads them from the program folder; the
  // work folder is a scratch one.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("dalvo-large-model-" + std::to_string(getpid()));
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
    // Catalogued as File > New catalogues a model: the row, its folder and its lock, ended when
    // the list goes.
    const std::filesystem::path folder = home / name;
    tRef<tDataModelList> catalog(new tDataModelList(home.c_str()));
    listAgent->SetModelList(catalog.Get());
    if (!listAgent->OpenCatalog() || !listAgent->AddToCatalog(name.c_str(), folder.c_str()))
      result = fail("catalogue", boxes);
    else if (const char* failed = large_model::make(name.c_str(), folder.c_str(), entities, fields))
      result = fail(failed, boxes);
    catalog->Unlock(name.c_str());
    listAgent->SetModelList(nullptr);
    frame->Kill();
    frame.Reset(nullptr);
    tDataDict::ReleaseSharedTables();
    set_program_globals(nullptr);
    globals.Reset(nullptr);
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (result == 0) std::printf("made %s: %d entities of %d fields\n", name.c_str(), entities, fields);
  return result;
}
