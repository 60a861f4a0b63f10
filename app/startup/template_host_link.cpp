#include "app/startup/template_host_link.h"

#include <string>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/main_view.h"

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

}  // namespace

void install_template_host() {
  static tMainViewTemplateHost host;
  set_template_host(&host);
  program_tcl_obj();
}
