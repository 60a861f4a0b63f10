#pragma once
// The dialogs the new-model command of the models-list agent opens, as narrow installable
// functions: "New Model", "Reverse Engineer Visual FoxPro" and the file chooser. The models list
// sits below the shell, so the shell installs the real windows and a test its scripted answers.
// Nothing installed: the dialog counts as cancelled.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

// What "New Model" hands over after OK.
struct tNewModelChoice {
  static constexpr int32_t kNewModel = 0;
  static constexpr int32_t kReverseEngineer = 1;
  static constexpr int32_t kImport = 2;
  tString name;
  tString dbms;
  tString folder;  // the folder typed, or the program folder and the name; no trailing "\"
  int32_t source = kNewModel;
  char migration = 'M';      // 'M' "Auto-Create Foreign Key", 'A' "Match Existing Foreign Key"
  int32_t integrity = 0;     // 0 declarative, 1 triggers, 2 none
  bool autoCreatePi = true;  // "Auto-Create PI"
  bool autoCreateFi = false;
  bool separatePiFi = false;
};

// What "Reverse Engineer Visual FoxPro" hands over after OK.
struct tReverseVfpChoice {
  tString location;        // a .dbc file or a folder of free tables
  bool container = false;  // "Visual FoxPro DBC" (else "Free Tables")
};

struct tNewModelDialogs {
  // The end code: 'N' (automatic primary keys) or 'P' on OK, anything else Cancel.
  std::function<int32_t(tNewModelChoice& choice)> newModel;
  std::function<bool(tReverseVfpChoice& choice)> reverseVfp;
  // An existing file chosen with the title and filter ("text|pattern|"); false on Cancel.
  std::function<bool(const tStr& title, const tStr& filter, tString& file)> chooseFile;
  // The main frame's wait cursor, begun (true) and ended (false) around the unpacking of an
  // archive; nothing when not installed.
  std::function<void(bool on)> waitCursor;
};
tNewModelDialogs& new_model_dialogs();
