#include "app/startup/template_host_link.h"

#include <string>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/main_view.h"
#include "model/script_services.h"

namespace {

class tMainViewTemplateHost : public tTemplateHost {
 public:
  tDataModel* GetActiveModel() override {
    tMainView* view = main_view();
    tDataModelAgent* agent = view != nullptr ? view->GetActiveAgent() : nullptr;
    return agent != nullptr ? agent->GetDataModel() : nullptr;
  }
  void SetMessageHeading(const tStr& heading) override {
    if (tMainView* view = main_view()) view->SetMessageHeading(heading);
  }
  // A template's message is a line of the messages window: one the template did not end itself
  // is ended here, so that two messages never run together.
  void AddMessage(const tStr& text) override {
    tMainView* view = main_view();
    if (view == nullptr) return;
    const std::string line = text.Str();
    if (!line.empty() && line.back() == '\n')
      view->AddMessage(text);
    else
      view->AddMessageLine(text);
  }
};

// Made on first use: by then the program's globals name the data folder whose system scripts
// the engine loads.
tTemplateEngine* make_program_engine() {
  return program_tcl_obj();
}

}  // namespace

void install_template_host() {
  static tMainViewTemplateHost host;
  set_template_host(&host);
  set_template_engine_maker(make_program_engine);
}
