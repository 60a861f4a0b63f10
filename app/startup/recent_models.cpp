#include "app/startup/recent_models.h"

#include "foundation/file.h"
#include "platform/os/durable_file.h"
#include "platform/os/path.h"

void add_recent_model(tStringList& list, const tStr& name) {
  if (const int32_t found = list.FindNoCase(name); found > 0) list.RemoveAt(found);
  list.InsertAfter(name, 0);
  while (list.Count() > kRecentModelsLimit) list.RemoveAt(list.Count());
}

void remove_recent_model(tStringList& list, const tStr& name) {
  if (const int32_t found = list.FindNoCase(name); found > 0) list.RemoveAt(found);
}

tTmpStr recent_models_path(const tStr& dataFolder) {
  return tString(dataFolder).WithBackslash().Concat(kRecentModelsFile);
}

void read_recent_models(const tStr& path, tStringList& list) {
  tFile file(path);
  if (!file.Open(tFile::kRead | tFile::kShareRead)) return;
  tString entry;
  while (list.Count() < kRecentModelsLimit && file.ReadString(entry)) {
    if (tString(entry.Trim()).IsEmpty()) break;
    list.Add(entry);
  }
}

bool write_recent_models(const tStr& path, tStringList& list) {
  // The entries in the file's string encoding, assembled first so that the file is replaced whole.
  std::string bytes;
  for (int32_t position = 1; position <= list.Count(); ++position) {
    const std::string text = list.At(position)->Str();
    if (text.size() > 0xFFFF) continue;
    bytes.push_back(static_cast<char>(text.size() & 0xFF));
    bytes.push_back(static_cast<char>(text.size() >> 8));
    bytes += text;
    bytes.push_back('\0');
  }
  return write_file_durably(resolve_path(path.Str()), bytes);
}
