#pragma once
// The temporary folder the work folders of open models go under: the per-user default and the
// start-up's test that the program can create files in the folder it was given.

#include <string>

// $TMPDIR (else /tmp) followed by "dalvo-<uid>": a folder of the user's own.
std::string default_temp_folder();

// The start's test of the temporary folder: the folder given (one trailing separator dropped),
// else the data folder. Missing folders are created. The per-user default is made with mode 0700
// and refused when it is a link, belongs to another user or is open to others. The test file
// "$$temp$$" is created exclusively and removed at once. False when any of this fails.
bool check_temp_folder(const std::string& tempFolder, const std::string& dataFolder);
