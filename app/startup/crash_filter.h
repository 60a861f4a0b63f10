#pragma once
// The handler of the faults that end the program (a bad memory access, a bus or arithmetic
// error, an illegal instruction, an abort): it keeps the working copies of the open models and
// ends the process.
//
// Mended: the handler used to offer to save the open models, committing working tables that the
// fault may have damaged over the model folders. A signal handler can neither ask the user nor
// write tables safely, so it writes nothing into a model folder: it renames each open model's
// working folder to "<folder>~RESCUE" (a number from 2 on added when that name is taken; outside the numbered
// series, so no later run reuses or clears it), writes one line to standard error and ends with the fault's
// failing status. The model folders keep their last saved state, and their open markers make the next open
// offer the integrity check; the next open of each model offers its kept working copy back
// (tGlobals::OfferRescuedWork).
//
// Only async-signal-safe calls run in the handler; the folders' paths and the line's text are
// prepared beforehand, whenever the set of open models changes.

#include <csignal>
#include <string>
#include <vector>

class tDataModelListAgent;

// Installs the handler for the fault signals (with a stack of its own, so that a stack overflow
// is caught too), once; the previous handlers are kept for remove_crash_filter.
void install_crash_filter();
void remove_crash_filter();
bool is_crash_filter_installed();

// The native paths of the open models' working folders, noted for the handler (at most 32).
void note_open_work_folders(const std::vector<std::string>& folders);
// The same from the models list: every open model's working folder.
void note_open_work_folders(tDataModelListAgent& list);

// SIGTERM and SIGHUP (a logout, a kill) close the program as a close request does: their handler
// only notes the request, which the main loop takes (take_close_request) and turns into the main
// window's close, asking what a close asks. A second one before the program has ended keeps the
// work folders as a fault does and ends the program.
void install_close_request_signals();
void remove_close_request_signals();
// True once for each noted request.
bool take_close_request();

// The handler itself.
void CrashFilter(int signalNumber, siginfo_t* info, void* context);
