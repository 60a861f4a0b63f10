#pragma once
// The main frame's answers to what the models-list agent asks of the shell: the model list and
// "Save Model As" dialogs, "Model Diagrams", the findings window of an integrity check, the
// messages window, the recent-models list, the working folders the crash handler keeps, and the
// program's settings.

#include "agents/model/model_list_shell.h"

class tDalvoView;

// Owner: the main frame, which installs it while it lives.
class tFrameModelListShell : public tModelListShell {
 public:
  explicit tFrameModelListShell(tDalvoView& frame) : frame_(frame) {}

  bool ChooseModel(int32_t mode, tString& chosen) override;
  bool AskSaveAs(tString& name, tString& folder) override;
  void ShowModelDiagrams(tErdAgent* agent) override;
  void ShowFindings(const tStr& caption, const tStr& text) override;
  void ShowMessages() override;
  bool HasNewMessages() override;
  void AddRecentModel(const tStr& name) override;
  void RemoveRecentModel(const tStr& name) override;
  void OpenModelsChanged(tDataModelListAgent& list) override;
  tTmpStr ReadProgramSetting(const tStr& key) override;

 private:
  tDalvoView& frame_;
};
