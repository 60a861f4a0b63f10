// The steps of tDataModel::Open after the tables are open: the DBMS check, the refresh of the
// program-wide data the model draws from, the FIXED pass, the version upgrade and the DBMS
// conversions, then the commit of what the open changed.

#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/dbc_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/meta_report.h"
#include "model/model_open.h"
#include "resources/res_ids.h"

namespace {

tRelationsDescr* relations_of(tDataModel& model) {
  return static_cast<tRelationsDescr*>(model.GetRelationsDescr());
}

bool dbms_is(tDataModel& model, uint32_t nameId) {
  return model.GetSetting("DBMS") == tStr(tResStr(nameId));
}

bool supports_object_types(tDataModel& model) {
  tDbmsesDescr* dbmses = model.GetDbmsesDescr();
  return dbmses != nullptr && dbmses->SupportsTypeObj(model.GetSetting("DBMS"));
}

}  // namespace

bool tDataModel::AfterOpen(bool commitAndRecord) {
  procedureTemplatesChecked = false;  // the upkeep of procedure templates runs once per open
  tString dbms = GetSetting("DBMS");
  if (dbms.IsEmpty()) {
    dbms = ResolveDbms("");
    put_dbms_name(*this, dbms);
  }
  if (!is_supported_dbms(dbms)) {
    tString message;
    format_res_string(message, IDS_DBMS_NOT_SUPPORTED, dbms.Str());
    show_warning_box(message);
    return false;
  }
  bool changed = false;

  // The program-wide data every model draws from.
  if (tDomainsDescr* domains = GetDomainsDescr()) domains->ImportGlobalDomains();
  if (dict_->IsTableChanged(kDdDom)) changed = true;
  LoadUserScripts();
  if (tEntityIndexesDescr* indexes = GetIndexesDescr()) indexes->RepairBrokenIndexes();
  if (dbms_is(*this, IDS_DBMS_VFP)) {
    if (tRelationsDescr* relations = relations_of(*this)) relations->QueueKeyIndexes();
  }
  if (agent_ != nullptr) agent_->UpdatePendingIndexes();
  if (dbms_is(*this, IDS_DBMS_JET)) {
    if (tRelationsDescr* relations = relations_of(*this)) relations->UpgradeForeignIndexes();
  }
  GetBaseDomainsDescr();
  if (tMetaDefaultsDescr* defaults = GetMetaDefaultsDescr()) defaults->LoadDefaults();
  // A read-only opener applies the hand-off rows but leaves the files of the folder it does not
  // hold the lock of.
  if (dbms_is(*this, IDS_DBMS_VFP)) PurgeDeleted(GetFolder(), IsWritable());
  last_error().Take();

  const tString modelName = tString(name_.Trim()).Upper();
  if (tString(GetSetting("MODEL_NAME")).Upper() != modelName) {
    SetModelName(modelName);
    changed = true;
  }

  // A model marked by an outside program gets its indexes, triggers and template references
  // brought in line.
  if (GetSetting("FIXED") == tStr("T")) {
    askForeignIndex = false;
    UpdateIndexes();
    askForeignIndex = true;
    AddAutoTriggersOnOpen();
    PutSetting("FIXED", "F");
    if (agent_ != nullptr) agent_->UpdatePendingIndexes();
    if (tRelationsDescr* relations = relations_of(*this)) relations->FixRiTemplates();
    if (supports_object_types(*this)) UpdatePkObjAttrs();
    last_error().Take();
    changed = true;
  }

  const tString version = GetSetting("DALVO_VER");
  if (version != tStr(kCurrentVersion)) {
    upgrade_dictionary(*this, version);
    PutSetting("DALVO_VER", kCurrentVersion);
    changed = true;
  }

  const bool fromFoxPro = convert_foxpro_model(*this);
  if (fromFoxPro) changed = true;
  if (dbms_is(*this, IDS_DBMS_VFP)) {
    if (auto* containers = static_cast<tDbcsDescr*>(GetDbcsDescr())) containers->EnsureFreeTables(fromFoxPro);
    changed = true;
  }
  if (convert_interbase_model(*this)) changed = true;
  last_error().Take();

  if (changed && commitAndRecord && IsWritable()) Commit();
  SetLexerMarkers();
  return true;
}
