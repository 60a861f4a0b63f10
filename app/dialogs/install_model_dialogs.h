#pragma once
// The model dialogs as the agents run them: each run makes its dialog on the main frame, runs
// it modally and hands back what the caller reads after acceptance. install_model_dialogs puts
// them into the seams the agents declare for them.

#include <cstdint>

#include "app/dialogs/change_target_dbms_dialog.h"
#include "app/dialogs/model_settings_dialog.h"
#include "foundation/string.h"

class tDataModel;

// "Open Data Model" (mode 0) or "Delete Data Model" (mode 1): the chosen model's name, false
// when cancelled.
bool run_model_open_dialog(int32_t mode, tString& chosen);

// What "New Model" hands back after acceptance.
struct tNewModelAnswers {
  tString name;
  tString dbms;
  tString folder;
  int32_t source = 0;  // 0 new, 1 reverse engineer, 2 import
  bool declarativeRi = false;
  bool triggersRi = false;
  char migration = 'M';
  bool autoCreatePi = true;
  bool autoCreateFi = false;
  bool separatePiFi = false;
};
// The run's letter ("N" automatic keys, "P" manual), 0 when cancelled.
int32_t run_create_model_dialog(tNewModelAnswers& answers);

// "Model Settings" of an open model: the values shown, and on acceptance the values chosen with
// the Restrict answer.
bool run_model_settings_dialog(tDataModel* model, tModelSettings& values, bool& restrictAnswer);

// "Copy Model As" of an open model.
bool run_copy_model_dialog(tDataModel* model, tCopyModelAnswers& answers);

// "Save Model As": the new name and folder (validated, not made).
bool run_save_model_as_dialog(tString& name, tString& folder);

// The key-word, integrity-check and archives dialogs of an open model; they write at once.
void run_keywords_dialog(tDataModel* model);
void run_check_integrity_dialog(tDataModel* model);
void run_archives_dialog(tDataModel* model);

// Installs the runs above into the agents' dialog seams.
void install_model_dialogs();
