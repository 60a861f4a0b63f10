#pragma once
// A model environment on the installed program-wide tables: the built meta dictionary (DDM,
// DDMIDX), database systems, base types and the other shared tables copied into a scratch data
// folder, the real meta-dictionary agent, published program globals, the resource library and
// scripted message boxes. Models made here have every field and tag of the real layouts, so the
// dictionary descriptors can be tested on them. Needs the build's paths (tests/support/test_paths.h,
// given to the executable by dalvo_test_paths).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agents/model/data_model_list_agent.h"
#include "agents/model/meta_dict_agent.h"
#include "dictionary/objects/base_domain_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "tests/model/model_test_support.h"
#include "tests/support/string_printer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace installed_model {

// Collects the messages-window lines of the layout check and of a model open.
class tReportLines : public tMetaReport {
 public:
  void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
  std::vector<std::string> lines;
};

class tInstalledModelEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    std::error_code noFolder;
    previousFolder = std::filesystem::current_path(noFolder);
    model_test::clear_errors();
    // The systems and base types are read once per program from its shared tables; a test
    // before this one may have read them from tables of its own.
    ReleaseProgramData();
    tResModule::Get().SetLibrary(test_resource_library());
    dataFolder = temp / "data";
    std::error_code error;
    std::filesystem::copy(test_tables_folder(), dataFolder, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << "cannot copy the installed tables from " << test_tables_folder() << ": "
                        << error.message();
    temp.MakeDir("work");
    previousReport = set_meta_report(&report);
    globals.Reset(new tGlobals(dataFolder.c_str(), (temp / "work").c_str()));
    metaAgent.Reset(new tMetaDictAgent(dataFolder.c_str()));
    ASSERT_NE(metaAgent->GetMetaDict(), nullptr);
    listAgent.Reset(new tDataModelListAgent);
    globals->SetAgents(metaAgent.Get(), listAgent.Get());
    set_program_globals(globals.Get());
  }

  void TearDown() override {
    CloseModel();
    tDataDict::ReleaseSharedTables();
    ReleaseProgramData();
    set_program_globals(nullptr);
    globals.Reset(nullptr);
    metaAgent.Reset(nullptr);
    listAgent.Reset(nullptr);
    set_meta_report(previousReport);
    tResModule::Get().SetLibrary("");
    model_test::clear_errors();
    // The model code makes the program folder current; the temporary folder goes with the
    // fixture, and a later test must not start in a deleted folder.
    std::error_code ignored;
    if (!previousFolder.empty()) std::filesystem::current_path(previousFolder, ignored);
  }

  static void ReleaseProgramData() {
    tDbmsesDescr::ReleaseProgramData();
    tBaseDomainsDescr::ReleaseProgramData();
  }

  // A model folder under the data folder (made).
  std::string ModelFolder(const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder + "/" + name, ignored);
    return dataFolder + "/" + name;
  }

  // Creates the model `name` for the database system in a folder of its own and keeps it open
  // in `model`; its agent records every notice.
  void CreateModel(const std::string& name = "Orders", const std::string& dbms = "ORACLE") {
    CloseModel();
    agent.Reset(new model_test::tRecordingAgent(name));
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create(name.c_str(), ModelFolder(name).c_str(), false, dbms.c_str()))
        << "cannot create model " << name << " for " << dbms;
  }

  // Commits the open model, closes it and opens it again from its folder.
  void ReopenModel() {
    ASSERT_TRUE(model);
    const std::string name = model->GetName().Str();
    const std::string folder = model->GetFolder().Str();
    ASSERT_TRUE(model->Commit());
    CloseModel();
    agent.Reset(new model_test::tRecordingAgent(name));
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Open(name.c_str(), folder.c_str(), tDataModel::kOpenWritable, false, false));
  }

  void CloseModel() {
    if (!model) return;
    model->Close();
    model.Reset(nullptr);
    agent.Reset(nullptr);
  }

  tTempFolder temp;
  std::filesystem::path previousFolder;
  std::string dataFolder;
  tRef<tGlobals> globals;
  tRef<tMetaDictAgent> metaAgent;
  tRef<tDataModelListAgent> listAgent;
  tRef<model_test::tRecordingAgent> agent;
  tRef<tDataModel> model;
  tScriptedMessageBoxes boxes;
  tReportLines report;
  tMetaReport* previousReport = nullptr;
};

}  // namespace installed_model
