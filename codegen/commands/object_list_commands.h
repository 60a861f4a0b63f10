#pragma once
// The object-list commands of script jobs: the objects and the kind of the running job's object
// list (DDCOD.OBJECTLIST naming a DDOBJ row). No arguments; neither writes anything.

#include <tcl.h>

// Identifier and record number of each object of the list: every object of the kind for an ALL
// list, else the elements of LIST in order (record -1 for an object that is gone).
int obj_list(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
// The list's kind code as decimal text; "" when no job runs or the job has no list.
int obj_type(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
