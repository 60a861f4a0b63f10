#pragma once
// The list of recently used models that the File menu numbers, and its file "models.mdl" in the
// data folder, which carries the list from one run to the next.
//
// The file holds the list's names in list order, each in the typed string encoding of the
// program's binary files (an unsigned 16-bit length n, n bytes of text, a NUL byte); no header,
// no count. Reading stops at the first string that cannot be read, at a blank entry, or at the
// ninth entry; whatever came before is kept.

#include <cstdint>
#include <string>

#include "foundation/collect.h"
#include "foundation/string.h"

inline constexpr int32_t kRecentModelsLimit = 9;
inline constexpr const char* kRecentModelsFile = "models.mdl";

// The name to the front; an equal entry (case aside) taken out first, the tenth dropped.
void add_recent_model(tStringList& list, const tStr& name);
// The first entry equal to the name (case aside) taken out; nothing when there is none.
void remove_recent_model(tStringList& list, const tStr& name);
// "<data folder>\models.mdl", a separator put in when the folder does not end in one.
tTmpStr recent_models_path(const tStr& dataFolder);
// Appends the file's entries; a missing or short file gives fewer (or none).
void read_recent_models(const tStr& path, tStringList& list);
// Replaces the file whole with the list's entries; false when it could not be written.
bool write_recent_models(const tStr& path, tStringList& list);
