#pragma once
// The dialogs of other subsystems that the model agent's edit operations, merge and model
// settings open, as narrow installable interfaces: the subsystem that builds a dialog installs
// its window here, a test installs a scripted answer. Nothing installed: the dialog counts as
// cancelled (and the comparison as finding nothing).

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tErd;
class tErdAgent;
class tNumList;

// What the new-entity dialog shows and gives back: DBMS, Name, Long Name and the check box "Add
// a Numerator Primary Key Field (Surrogate Key)".
struct tNewEntityValues {
  tString name;
  tString title;
  tString dbms;
  bool numerator = false;
};

class tCreateEntityPrompt {
 public:
  virtual ~tCreateEntityPrompt() = default;
  // True on OK with the values entered; shown for the model with the caption, the two options
  // and the values.
  virtual bool Run(tDataModel* model, const tStr& caption, int32_t option1, int32_t option2,
                   tNewEntityValues& values) = 0;
};

// "Select the Parent and Child Entities to Link": one entity of each candidate list of the model.
class tRelEntitiesPrompt {
 public:
  virtual ~tRelEntitiesPrompt() = default;
  virtual bool Run(tDataModel* model, const tNumList& parents, const tNumList& children, int32_t& parent,
                   int32_t& child) = 0;
};

// The "Model Settings" dialog's values: the two DBMS facts and the folder it shows, and the
// choices it edits.
struct tModelSettingsValues {
  static constexpr int32_t kNoIntegrity = 0;
  static constexpr int32_t kDeclarative = 1;
  static constexpr int32_t kTriggers = 2;
  bool sqlDbms = false;
  bool riTriggers = false;
  tString modelFolder;
  bool matchForeignKey = false;  // "Match Existing Foreign Key", else "Auto-Create Foreign Key"
  int32_t integrity = kNoIntegrity;
  bool automaticKeys = false;    // "Primary Key Assignment:" "Automatic"
  bool primaryIndex = false;     // "Auto-Create PI"
  bool foreignIndex = false;     // "Auto-Create FI"
  bool separateIndexes = false;  // "Separate PI and FI"
  // Yes to 32139, which the dialog asks on OK when relationship rules cannot be declared.
  bool restrictUndeclarable = false;
};

class tModelSettingsPrompt {
 public:
  virtual ~tModelSettingsPrompt() = default;
  virtual bool Run(tDataModel* model, tModelSettingsValues& values) = 0;
};

// The comparison of two models with its dialog: false when the user cancelled it before anything
// was compared; otherwise whether it found differences (and then ran its dialog), and whether the
// merge changed either model.
class tModelComparePrompt {
 public:
  virtual ~tModelComparePrompt() = default;
  virtual bool Run(tErdAgent* self, tErdAgent* other, tErd* diagram, int32_t flag, bool& differences,
                   bool& changed) = 0;
};

// The model's code dialogs, each run modally for the main frame and the model.
enum class tCodeDialog : int32_t {
  kTriggerElements,     // referential-integrity trigger elements
  kSubmitScript,        // submit a script to the database
  kDdlElements,         // DDL elements (mode 0) or Delphi DDL elements (mode 1)
  kProcedureTemplates,  // procedure templates
  kTriggerTemplates,    // trigger templates
  kDelphiModules,       // Delphi data modules
  kScriptJobs,          // the script jobs ("Custom Scripts and Reports")
};
class tCodeDialogs {
 public:
  virtual ~tCodeDialogs() = default;
  // The dialog's result; scriptFile leaves with the submit-script dialog's script file field,
  // whatever button ended it.
  virtual int32_t Run(tCodeDialog dialog, tDataModel* model, int32_t mode, tString& scriptFile) = 0;
};

// "Copy Fields": fields of other entities copied into the entity; true when it copied any.
class tCopyFieldsPrompt {
 public:
  virtual ~tCopyFieldsPrompt() = default;
  virtual bool Run(tDataModel* model, int32_t entityId) = 0;
};

// "User Defined Types": the model's data object types edited, the type given selected first (0:
// the first one); the dialog's result.
class tObjectTypesDialog {
 public:
  virtual ~tObjectTypesDialog() = default;
  virtual int32_t Run(tDataModel* model, tErd* diagram, int32_t typeId) = 0;
};

// The installed dialogs (none: null). Not owned.
struct tEditDialogs {
  tCreateEntityPrompt* createEntity = nullptr;
  tRelEntitiesPrompt* relEntities = nullptr;
  tModelSettingsPrompt* modelSettings = nullptr;
  tModelComparePrompt* modelCompare = nullptr;
  tCodeDialogs* codeDialogs = nullptr;
  tCopyFieldsPrompt* copyFields = nullptr;
  tObjectTypesDialog* objectTypes = nullptr;
};
tEditDialogs& edit_dialogs();
