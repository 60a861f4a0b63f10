#pragma once
// The files of a model folder that belong to the model, by bare name: one list for every
// operation that handles a model's files as a whole (deleting a model, packing an archive,
// unpacking one). Scripts and other files a user keeps in the folder are not the model's.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/string.h"

enum class tModelFileKind {
  kNone,        // not the model's: a user's file, or a name no model file has
  kDictionary,  // a dictionary table's data, memo or index file ("DDGLB.DBF", "DDENT.CDX", ...)
  kDiagram,     // a diagram's display, member or tree file (".erd", ".DPL", ".tre")
  kSubModel,    // the sub-model list and file ("SUBMODEL.DSP", "submodel.vws", "submodel.lst")
  kMarker,      // the data-only marker "SEMSAVE." of the copy to the work folder
  kLayout,      // a browser layout (".brw", ".sbr", ".inp", ".lkp", ".fbr")
  kOutput,      // what runs leave behind: logs, check results ("log", "CHK", "DATA_CHK.TXT", ...)
  kLock,        // the lock file "semaphor" and the open marker "MODEL.OPN" of this session
};

// The kind of a file of the model folder, names compared without regard to case.
tModelFileKind model_file_kind(std::string_view name);

// True for the files an archive keeps: every file of the model but its run output and its
// session's lock and open marker, so that a model unpacked from it is the model as it was.
bool is_archived_model_file(std::string_view name);

// The files of a model folder an archive takes, by bare name in name order: every regular file
// (not a link) for which is_archived_model_file holds; nothing in a sub-folder.
std::vector<std::string> model_archive_members(const tStr& modelFolder);
