#include "diagram/elements/missing_element_commands.h"

const std::vector<tMissingCommand>& diagram_missing_commands() {
  using K = tWindowKind;
  static const std::vector<tMissingCommand> commands = {
      {"&Edit...", "diagrams: entities", K::kObjectBrowser},
      {"&Edit...", "diagrams: relationships", K::kAttributeInspector},
      {"Referential &Integrity...", "diagrams: relationships", K::kIntegrityRulesDialog},
      {"Cop&y Fields...", "diagrams: entities", K::kCopyFieldsDialog},
      {"&Views...", "diagrams: entities", K::kLogicalViewBrowser},
      {"&Physical Data...", "diagrams: logical views", K::kViewSqlWindow},
      {"De&scription...", "diagrams: embedded diagrams", K::kDiagramDescription},
  };
  return commands;
}
