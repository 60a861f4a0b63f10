#pragma once
// What the reverse-engineering round trips share: a model agent's new MYSQL 5 model with a
// diagram, the agent's run over a source with the connection dialog and the selection answered
// by script and the program's importer installed, and the MariaDB database the generated script
// is run on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_importer_odbc.h"
#include "agents/reverse_selection_seam.h"
#include "gui/gui.h"
#include "gui/text/res_module.h"
#include "odbc/dialog/odbc_connect_dialog.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "resources/res_ids.h"
#include "tests/agents/agent_test_environment.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace reverse_round_trip {

// The query with every "%s" replaced by the database's name.
inline std::string with_database(const char* query, const std::string& database) {
  std::string text = query;
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + database.size()))
    text.replace(at, 2, database);
  return text;
}

// The main view the agent asks for the program's ODBC object.
class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc_object(); }
};

// An agent that counts what it is asked to place on the diagram.
class tPlacingAgent : public agent_test::tTestAgent {
 public:
  bool PlaceObjects(tErd*, tNumList* numbers, tNumList*, bool, bool) override {
    placed += numbers != nullptr ? numbers->Count() : 0;
    return true;
  }
  int32_t placed = 0;
};

class tReverseRoundTripTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(tGUI::Get().SetResourceLibrary(test_resource_library()));
    main = std::make_unique<tOdbcMainView>(temp / "DALVO.INI");
    frame.Reset(new tMDIAppView());
    main->frame = frame.Get();
    install_model_importer();
  }
  void TearDown() override {
    set_reverse_selection_answerer(nullptr);
    win32_remove_script();
    tRunPasswords::ForgetAll();
    if (reverseAgent) {
      generator.reset();
      release_odbc_object();
      reverseAgent->GetModel()->Close();
      model.Reset(nullptr);
      reverseAgent.Reset(nullptr);
    }
    if (frame) frame->Kill();
    frame.Reset(nullptr);
    main.reset();
    tServerModelTest::TearDown();
  }

  // A new MYSQL 5 model made by a model agent, with a diagram to place on.
  void MakeAgentModel() {
    CloseModel();
    reverseAgent.Reset(new tPlacingAgent);
    ASSERT_TRUE(
        reverseAgent->CreateModel("Reverse", ModelFolder("Reverse").c_str(), false, server_model::kMysql));
    model.Reset(reverseAgent->GetModel());
    // Declarative referential integrity, as the new model dialog sets it when chosen.
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("TRIG_CODE", "F");
    odbcHost.model = model.Get();
    diagram.Reset(new tRecordingErd("--Main--"));
    reverseAgent->Diagrams().Add(diagram.Get());
  }

  // The agent's run over the chosen tables of the source with views, triggers and procedures.
  void ReverseEngineer(const odbc_servers::tServer& server, const std::vector<std::string>& tables) {
    model->PutSetting("CONNECT", server.dsn.c_str());
    model->PutSetting("USERID", server.user.c_str());
    tRunPasswords::Keep(tRunPasswords::ModelKey(model.Get(), server.dsn.c_str()), server.password);
    win32_install_script({{"DialogBox", IDOK, "", {}, {}}});
    set_reverse_selection_answerer([tables](tReverseSelection& selection) {
      selection.chosen = tables;
      selection.kinds.assign(selection.chosen.size(), 0);
      selection.options.views = selection.options.triggers = selection.options.procedures = true;
      return 1;
    });
    reverseAgent->ReverseEngineer(diagram.Get(), IDS_DBMS_TYPE_SQL, "Connect to an ODBC Source", false);
  }

  // The lines of the messages window, one text.
  std::string Messages() const {
    std::string text;
    for (const std::string& line : main->messages) text += line + "\n";
    return text;
  }

  std::unique_ptr<tOdbcMainView> main;
  tRef<tMDIAppView> frame;
  agent_test::tRecordingProgress progressWindow;
  tRef<tPlacingAgent> reverseAgent;
  tRef<tRecordingErd> diagram;
};

}  // namespace reverse_round_trip
