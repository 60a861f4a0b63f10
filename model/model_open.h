#pragma once
// The open-time work on a model's tables: the version upgrade of an older dictionary layout, the
// renames of retired DBMS names, the default database container of a new "VFP" model, and the
// start of the hook program of "exe_on_open_close_model".

#include <string>
#include <vector>

#include "foundation/string.h"

class tDataModel;

// The upgrade steps, oldest first; a step runs when the stored version is below its own (byte
// order, so the empty version runs all).
extern const char* const kUpgradeSteps[];
std::vector<std::string> upgrade_steps_for(const tStr& version);
// Runs the steps for the version on the model's open tables; the names of the steps run.
std::vector<std::string> upgrade_dictionary(tDataModel& model, const tStr& version);
// Writes the model's DBMS without moving its entities: for a retired name of the same system,
// or the first DBMS of a model that had none.
void put_dbms_name(tDataModel& model, const tStr& dbms);
// "FOXPRO" becomes "VFP" (entities without a DBMS of their own keep "FOXPRO"); true when it did.
bool convert_foxpro_model(tDataModel& model);
// "INTERBASE 6 DIALECT 3" becomes "INTERBASE (DIALECT 3)" in the settings and, for a writable
// model, in the catalog row; true when it did.
bool convert_interbase_model(tDataModel& model);
// Appends the database container named like the model, its stored procedures in the model folder,
// and makes it the default container of tables and views; then the free-tables container.
void add_default_container(tDataModel& model);
// Starts the hook program with the arguments data folder (native form, no trailing separator),
// model name and verb ("open" or "close"), in the data folder, without a shell and without
// waiting. False when it cannot be started.
bool run_model_hook(const tStr& program, const tStr& dataFolder, const tStr& modelName, const char* verb);
