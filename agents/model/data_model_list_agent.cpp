#include "agents/model/data_model_list_agent.h"

#include <string>
#include <vector>

#include "agents/notices/erd_agent.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "platform/os/durable_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/file_search.h"
#include "platform/os/path.h"

namespace {

constexpr const char* kOpenMarker = "MODEL.OPN";

// The program's own files of a model folder: the dictionary tables, the diagram and window
// files, the sub-model files. Scripts a user keeps in the folder are not among them.
constexpr const char* kDictionaryTables[] = {
    "DDGLB", "DDENT", "DDFLD", "DDREL", "DDSUB", "DDIDX", "DDIBR", "DDVEW", "DDVEL", "DDPTH",
    "DDFK",  "DDDOM", "DDCOD", "DDCON", "DDOBJ", "DDCHK", "DDTRG", "DDPRC", "DDTSP", "DDAK",
    "DDCNT", "DDPDM", "DDPTQ", "DDPFL", "DDDBC", "DDOTP", "DDOTL", "DDDEF", "DDSEQ", "DDARC"};
constexpr const char* kTableExtensions[] = {"DBF", "FPT", "CDX"};
constexpr const char* kModelFileExtensions[] = {"log", "erd", "dpl", "tre", "CHK"};
constexpr const char* kModelFiles[] = {"submodel.dsp", "submodel.vws", "submodel.lst",
                                       "DATA_CHK.TXT", "DATA_CHK.REP", "SEMSAVE."};

bool delete_if_there(const std::string& path) {
  return !path_exists(path) || delete_file(path);
}

std::string extension_of(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string base_of(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

tTmpStr with_trailing_backslash(const tStr& folder) {
  tString text(folder);
  if (text.IsEmpty() || text.Str()[text.Length() - 1] != '\\') return text.Concat("\\");
  return tTmpStr(text);
}

bool tDataModelListAgent::RemoveAgent(tDataModelAgent* agent) {
  const int32_t position = agent != nullptr ? agents_.IndexOf(agent) : 0;
  if (position == 0) return false;
  auto* erdAgent = dynamic_cast<tErdAgent*>(agent);
  tDataModel* model = erdAgent != nullptr ? erdAgent->GetDataModel() : nullptr;
  const bool neverCommitted = model != nullptr && model->IsNew();
  const bool writable = model != nullptr && model->IsWritable();
  const tString name = agent->GetModelName();
  agents_.RemoveAt(position);
  if (neverCommitted) {
    DeleteModel(name);  // releases the lock once the files are gone
    return true;
  }
  if (writable) DeleteOpenMarker(name);
  if (modelList_) modelList_->Unlock(name);
  return true;
}

void tDataModelListAgent::DeleteModel(const tStr& name) {
  if (!modelList_) return;
  const std::string folder = resolve_path(tString(modelList_->GetModelFolder(name)).Str());
  modelList_->RemoveModel(name);
  // Mended: the folder a catalog row names used to be emptied whatever it held; only a folder
  // with the model's settings table is the model's own.
  std::vector<tDirEntry> entries;
  const bool isModelFolder = path_exists(folder + "/DDGLB.DBF");
  if (isModelFolder && find_entries(folder + "/*.*", entries)) {
    for (const tDirEntry& entry : entries) {
      if (entry.isDir) continue;
      const std::string base = base_of(entry.name), extension = extension_of(entry.name);
      bool ours = false;
      for (const char* table : kDictionaryTables) {
        if (!same_name_nocase(base, table)) continue;
        for (const char* tableExtension : kTableExtensions)
          ours = ours || same_name_nocase(extension, tableExtension);
      }
      for (const char* modelExtension : kModelFileExtensions)
        ours = ours || same_name_nocase(extension, modelExtension);
      if (ours) delete_if_there(folder + "/" + entry.name);
    }
    remove_tree(folder + "/__dalvo_archive", false);
    for (const char* file : kModelFiles) delete_if_there(resolve_path(folder + "/" + file));
  }
  delete_if_there(resolve_path(folder + "/" + kOpenMarker));
  modelList_->Unlock(name);
  delete_if_there(resolve_path(folder + "/" + tGlobals::kModelLockName));
  remove_directory(folder);
}

void tDataModelListAgent::WriteOpenMarker(const tStr& name) {
  if (!modelList_) return;
  const std::string path =
      resolve_path(with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str());
  if (path_exists(path)) return;
  write_file_durably(path, "");
}

void tDataModelListAgent::DeleteOpenMarker(const tStr& name) {
  if (!modelList_) return;
  delete_if_there(
      resolve_path(with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str()));
}

bool tDataModelListAgent::HasOpenMarker(const tStr& name) {
  return modelList_ &&
         path_exists(resolve_path(
             with_trailing_backslash(modelList_->GetModelFolder(name)).Concat(kOpenMarker).Str()));
}
