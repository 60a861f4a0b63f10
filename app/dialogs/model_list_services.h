#pragma once
// What the model dialogs ask of the models-list agent: the catalog, a model's folder, adding a
// folder to the catalog, the integrity check of a catalogued model, and the model of that name
// open in this copy of the program. A test may install answers of its own; without them the
// program's models-list agent answers.

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDataModelList;

// Owner: whoever installs it keeps it alive while installed.
class tModelListServices {
 public:
  virtual ~tModelListServices() = default;
  virtual tDataModelList* GetModelList();
  // The catalogued folder of the model, or the data folder and the name.
  virtual tTmpStr GetModelFolder(const tStr& name);
  // The CATALOG record of the name (case aside), -1 when none.
  virtual int32_t FindCatalogRecord(const tStr& name);
  // Registers the folder under the name (the folder is made when missing); false, after the
  // agent's own message, when it could not.
  virtual bool AddToCatalog(const tStr& name, const tStr& folder);
  // Checks and repairs the catalogued model's dictionary and reports in a text window.
  virtual void CheckModelIntegrity(const tStr& name, bool lock);
  // The model of that name open in this copy, null when none.
  virtual tDataModel* FindOpenModel(const tStr& name);
};

// The installed services (the default ones when none is).
tModelListServices& model_list_services();
// Installs services (null: the default ones); returns the previous ones.
tModelListServices* set_model_list_services(tModelListServices* services);
