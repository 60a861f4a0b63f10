/*
 * Converts reverse engineering choices between flags, text and letters, and works out check box
 * states. Nothing is kept between calls; each result depends on the arguments alone. The saved
 * text has no kind names, so writer and parser both rely on the order of tReverseKind.
 */
#include "odbc/dialog/reverse_options.h"

#include <cstdlib>

std::string rev_save_text(const tReverseKinds& chosen) {
  std::string text;
  for (const bool on : chosen) text += on ? "1|" : "0|";
  return text;
}

tReverseKinds parse_rev_save(std::string_view text) {
  tReverseKinds chosen{};
  size_t start = 0;
  // A closing bar puts start at the end and stops the loop. "1|0|1" turns on kinds 0 and 2, Views
  // and Procedures.
  for (int kind = 0; kind < kReverseKindCount && start < text.size(); ++kind) {
    const size_t bar = text.find('|', start);
    // The copy gives strtol the terminating null that a string_view does not promise.
    const std::string field(
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    chosen[static_cast<size_t>(kind)] = std::strtol(field.c_str(), nullptr, 10) != 0;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return chosen;
}

tKindBoxes kind_box_states(const tReverseKinds& dbmsHas, const tReverseKinds& chosen, bool tablesChosen) {
  tKindBoxes boxes{};
  const auto has = [&](tReverseKind kind) { return dbmsHas[static_cast<size_t>(kind)]; };
  const auto user = [&](tReverseKind kind) { return chosen[static_cast<size_t>(kind)]; };
  const auto set = [&](tReverseKind kind, bool enabled, bool checked) {
    // A kind the system lacks is never offered, whatever else holds.
    boxes[static_cast<size_t>(kind)] = {has(kind) && enabled, has(kind) && checked};
  };
  // Domains come first: Defaults and Rules follow its shown state.
  set(kKindViews, true, user(kKindViews));
  set(kKindProcedures, true, user(kKindProcedures));
  set(kKindTriggers, tablesChosen, user(kKindTriggers) && tablesChosen);
  set(kKindDomains, !tablesChosen, user(kKindDomains) || tablesChosen);
  // Taken from the box, not from chosen, so a Domains choice the system lacks cannot lock Defaults
  // and Rules.
  const bool domainsShown = boxes[kKindDomains].checked;
  for (const tReverseKind kind : {kKindDefaults, kKindRules})
    set(kind, !domainsShown && !tablesChosen, user(kind) || domainsShown || tablesChosen);
  // The forced tick leaves chosen untouched.
  for (const tReverseKind kind : {kKindTableSpaces, kKindUserTypes})
    set(kind, !tablesChosen, user(kind) || tablesChosen);
  set(kKindSequences, true, user(kKindSequences));
  return boxes;
}

// Case matters: 'a' gives kNever.
tMatchKeys match_keys_from_letter(char letter) {
  if (letter == 'A') return tMatchKeys::kAlways;
  if (letter == 'F') return tMatchKeys::kNoForeignKeys;
  return tMatchKeys::kNever;
}

char match_keys_letter(tMatchKeys choice) {
  switch (choice) {
    case tMatchKeys::kAlways:
      return 'A';
    case tMatchKeys::kNever:
      return 'N';
    case tMatchKeys::kNoForeignKeys:
      break;
  }
  return 'F';
}
