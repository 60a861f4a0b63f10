#pragma once
// tDelphiGenerator: the Delphi source files of a model's data modules and forms written from the
// DELPHI sections of the program-wide DDL template table, the project's uses clause brought up to
// date afterwards, and the two generation commands of the Data Modules dialog.
//
// Each module has a parent unit (P_UNIT, object P_NAME) that every generation rewrites and leaves
// read-only on disk, and a child unit (UNIT, object NAME) that belongs to the user: it is made
// from its own sections only while its file is missing and is never written again. Both unit
// names must be Pascal identifiers; a module whose names are not is refused before any of its
// files is touched, so that a name can never lead a file outside the output folder.
//
// Headless: warnings go through the message-box seam, the progress window through the model's
// agent, the messages window, the form conversion and the module choice through
// tDelphiGenerationHost. The Data Modules dialog owns one generator and forwards to it. Holds a
// counted reference to the model; the engine is the program's unless a caller gives its own.

#include <cstdint>
#include <string>

#include "foundation/string.h"

class tDataModel;
class tDelphiGenerationHost;
class tDelphiModuleDescr;
class tDelphiTableDescr;
class tNumList;
class tTemplateEngine;

class tDelphiGenerator {
 public:
  tDelphiGenerator(tDataModel* model, tDelphiGenerationHost* host, tTemplateEngine* engine = nullptr);
  ~tDelphiGenerator();
  tDelphiGenerator(const tDelphiGenerator&) = delete;
  tDelphiGenerator& operator=(const tDelphiGenerator&) = delete;

  // The output folder: the folder part of the project file's path with its trailing separator.
  // False, after the warning "Directory %s is invalid", when it is blank or not a folder.
  static bool GetOutputFolder(const tStr& projectFile, tString& folder);
  // True when the text is a Pascal identifier (a letter or "_", then letters, digits and "_").
  static bool IsPascalIdentifier(const tStr& text);

  // The module of the identifier (new, the caller holds the reference); null when there is none.
  tDelphiModuleDescr* GetModuleById(int32_t moduleId);

  // One pass over a module's files into the folder (ending in a separator): kind "DFF" writes the
  // form files, "PAS" the units. False when a section failed (it has warned).
  bool GenerateFiles(tDelphiModuleDescr* module, const tStr& folder, const tStr& kind);
  // The entry sections of the module's entries, with their field sections, for the file type.
  bool GenerateEntries(int32_t moduleId, const tStr& typeName);
  bool GenerateFields(tDelphiTableDescr* entry, const tStr& typeName);
  // A whole module: its names checked (a warning and false when they are not identifiers), the
  // form pass and, when it succeeded, the unit pass.
  bool GenerateModule(tDelphiModuleDescr* module, const tStr& folder);

  // Inserts into the project file's uses clause a line for each unit of the modules that the
  // clause does not list yet (child unit, then parent unit, per module in list order). The file
  // is replaced durably, its former content kept beside it as a backup; errors are silent.
  void AddUnitsToProject(const tNumList& moduleIds, const tStr& projectFile);

  // "Generate Files": the module choice (GENERATE preselects, the answer is written back), then
  // each chosen module in the order of the modules' list under the progress window, until one
  // fails; the uses clause of the project gets the units of every chosen module. The list's
  // order is that of listOrder (the module identifiers as the dialog lists them), by name without.
  void GenerateChosen(const tStr& projectFile, const tNumList* listOrder = nullptr);
  // The double click on a module: that one module at once, without choice or progress window.
  void GenerateOne(int32_t moduleId, const tStr& projectFile);

 private:
  // The code of a DELPHI section ("" when there is no row) evaluated for the model; a failure is
  // reported naming the section and the file type.
  bool EvalSection(const char* object, const tStr& typeName);
  // False, after a warning, when the module's two units share a name or another module has one.
  bool UnitsOwn(tDelphiModuleDescr* module, const std::string& unit, const std::string& parentUnit);
  tTemplateEngine* Engine();
  // The module choice: its loop over the select, unselect and invert buttons; false when it was
  // cancelled. The chosen modules' identifiers go to chosen, GENERATE follows the choice.
  bool ChooseModules(const tNumList* listOrder, tNumList& chosen);

  tDataModel* model_;  // counted reference
  tDelphiGenerationHost* host_;
  tTemplateEngine* engine_;  // not owned; null: the program's
};
