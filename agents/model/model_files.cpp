/*
 * Sorts the files of a model folder into kinds by name alone and lists those that belong in the
 * model's archive. model_file_kind decides the kind, is_archived_model_file maps it to yes or no,
 * and model_archive_members applies that to a folder. File contents are never read.
 */
#include "agents/model/model_files.h"

#include <algorithm>
#include <string>

#include "platform/os/file_search.h"
#include "platform/os/path.h"

namespace {

// The model's 30 dictionary tables and the files each is kept in.
constexpr const char* kDictionaryTables[] = {
    "DDGLB", "DDENT", "DDFLD", "DDREL", "DDSUB", "DDIDX", "DDIBR", "DDVEW", "DDVEL", "DDPTH",
    "DDFK",  "DDDOM", "DDCOD", "DDCON", "DDOBJ", "DDCHK", "DDTRG", "DDPRC", "DDTSP", "DDAK",
    "DDCNT", "DDPDM", "DDPTQ", "DDPFL", "DDDBC", "DDOTP", "DDOTL", "DDDEF", "DDSEQ", "DDARC"};
constexpr const char* kTableExtensions[] = {"DBF", "FPT", "CDX"};
constexpr const char* kDiagramExtensions[] = {"erd", "dpl", "tre"};
constexpr const char* kLayoutExtensions[] = {"brw", "sbr", "inp", "lkp", "fbr"};
constexpr const char* kOutputExtensions[] = {"log", "CHK"};
constexpr const char* kSubModelFiles[] = {"submodel.dsp", "submodel.vws", "submodel.lst"};
constexpr const char* kOutputFiles[] = {"DATA_CHK.TXT", "DATA_CHK.REP"};
constexpr const char* kMarkerFiles[] = {"SEMSAVE.", "SEMSAVE"};
constexpr const char* kLockFiles[] = {"semaphor", "MODEL.OPN"};

// N is deduced from the list, so names can be added to a list without keeping a count. Case is
// ignored.
template <std::size_t N>
bool is_one_of(std::string_view name, const char* const (&names)[N]) {
  for (const char* candidate : names)
    if (same_name_nocase(name, candidate)) return true;
  return false;
}

}  // namespace

// Whole names are tested before the name is split, because some have no dot or an extension found
// in no list: DATA_CHK.TXT would otherwise end as kNone.
tModelFileKind model_file_kind(std::string_view name) {
  if (is_one_of(name, kLockFiles)) return tModelFileKind::kLock;
  if (is_one_of(name, kSubModelFiles)) return tModelFileKind::kSubModel;
  if (is_one_of(name, kOutputFiles)) return tModelFileKind::kOutput;
  if (is_one_of(name, kMarkerFiles)) return tModelFileKind::kMarker;
  // The last dot splits the name, so "a.b.brw" has the extension brw and counts as a layout.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return tModelFileKind::kNone;
  const std::string_view base = name.substr(0, dot), extension = name.substr(dot + 1);
  // Both parts must match: DDENT.DBF is a dictionary file, another base name with DBF is not, and
  // DDENT.brw goes on to match as a layout.
  if (is_one_of(base, kDictionaryTables) && is_one_of(extension, kTableExtensions))
    return tModelFileKind::kDictionary;
  if (is_one_of(extension, kDiagramExtensions)) return tModelFileKind::kDiagram;
  if (is_one_of(extension, kLayoutExtensions)) return tModelFileKind::kLayout;
  if (is_one_of(extension, kOutputExtensions)) return tModelFileKind::kOutput;
  return tModelFileKind::kNone;
}

bool is_archived_model_file(std::string_view name) {
  // Each kind is listed without a default, so a compiler can warn when a new kind has no decision
  // here.
  switch (model_file_kind(name)) {
    case tModelFileKind::kDictionary:
    case tModelFileKind::kDiagram:
    case tModelFileKind::kSubModel:
    case tModelFileKind::kMarker:
    case tModelFileKind::kLayout:
      return true;
    case tModelFileKind::kNone:
    case tModelFileKind::kOutput:
    case tModelFileKind::kLock:
      return false;
  }
  return false;
}

std::vector<std::string> model_archive_members(const tStr& modelFolder) {
  std::vector<std::string> members;
  std::vector<tDirEntry> entries;
  find_entries(resolve_path(tString(modelFolder).WithBackslash().Concat("*.*").Str()), entries);
  // Directories and links are left out even when their names match.
  for (const tDirEntry& entry : entries)
    if (!entry.isDir && !entry.isLink && is_archived_model_file(entry.name)) members.push_back(entry.name);
  // Makes the order independent of the directory search. The comparison is case-sensitive, so
  // "Z.erd" comes before "a.erd".
  std::sort(members.begin(), members.end());
  return members;
}
