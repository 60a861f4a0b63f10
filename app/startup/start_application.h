#pragma once
// The program's start: from the single-instance check to the end of the message loop.

#include <string>

// What the start takes from its surroundings; the program fills it from where it was installed,
// a test from the build.
struct tStartOptions {
  std::string commandLine;
  std::string resourceLibrary;       // the resource library's file; "" for the one beside the program
  std::string installationData;      // share/dalvo, filled into the program folder on first start
  std::string upgradeProgram;        // dictupgrade, for a new installation's tables
  bool closeAtStart = false;         // the frame closes itself once it is up (start-up tests)
  void (*firstPainted)() = nullptr;  // told when the main window's first paint is handled
  // Told once the frame is up with its models list and the command line's model, just before
  // the message loop: an in-process test drives the program from here, as the user would.
  void (*running)() = nullptr;
};

// Installs what the main frame and the model reach through their seams: the GUI library's palette
// pop-up (its "Other..." button opens the colour chooser), the outside-editor launcher and the
// script host. The start does it before the frame is made.
void install_frame_services();

// Opens a catalogued model by its name through the models-list agent, which reports its own
// failures. The models-list agent's open installs itself here; until then nothing is opened.
using tCatalogModelOpener = void (*)(const std::string& modelName);
tCatalogModelOpener set_catalog_model_opener(tCatalogModelOpener opener);  // returns the previous one

// The command line names one model: blanks and tabs around it removed, quotes kept. The model is
// opened when the catalog holds that name; another name or a blank line opens nothing, silently.
void open_command_line_model(const std::string& commandLine);

// Runs the program; its exit code. 0 when another copy already runs on the program folder (it is
// asked to come to the front) and when the main window was closed; 1 after a fatal condition,
// which has shown exactly one box captioned "Dalvo" and run no message loop.
int start_application(const tStartOptions& options);

// The thin entry of the dalvo program: the options from the executable's place.
int dalvo_main(int argc, char** argv);
