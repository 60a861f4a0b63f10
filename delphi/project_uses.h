#pragma once
// The uses clause of a Delphi project file: finding it, adding the lines of units it does not
// list yet, and replacing the project file with the result durably. The clause is the first
// "uses" keyword of the text (a whole word in any letter case) outside comments and string
// literals, up to the ";" that ends it outside comments and strings. Nothing is ever removed or
// reordered; the new lines stand before the clause's first unit, so the clause stays well formed.

#include <optional>
#include <string>
#include <vector>

// A unit the project must list, with the form or data-module object it holds.
struct tDelphiProjectUnit {
  std::string unit;
  std::string object;
};

// The line of a unit in the clause: two blanks, U in 'U.pas' {O}, and CR LF.
std::string delphi_uses_line(const tDelphiProjectUnit& unit);

// The units of the clause as written (each name as the text has it, "in" parts left out); empty
// when the text has no clause.
std::vector<std::string> delphi_uses_units(const std::string& text);

// The text with a line inserted for every unit the clause does not list yet, in the order given
// (a unit given twice is inserted once; names compare without regard to case). Nothing when the
// text has no clause or every unit is listed already.
std::optional<std::string> delphi_insert_uses(const std::string& text,
                                              const std::vector<tDelphiProjectUnit>& units);

// What delphi_add_units_to_project did.
enum class tDelphiProjectUpdate {
  kUnchanged,  // every unit is listed already: the file is untouched
  kUpdated,    // the file holds the new clause; its former content is in the backup file
  kNoClause,   // the file has no uses clause: untouched
  kFailed,     // the file could not be read or replaced: it holds its former content
};

// The backup of a project file: the same name with "~" before the extension ("proj.~dpr").
std::string delphi_project_backup_name(const std::string& projectFile);

// Reads the project file (a path as the program writes it), inserts the units, and replaces the
// file through a staged copy in its folder, flushed and renamed over it; the former content is
// written durably to the backup name first. The file keeps its permission bits.
tDelphiProjectUpdate delphi_add_units_to_project(const std::string& projectFile,
                                                 const std::vector<tDelphiProjectUnit>& units);
