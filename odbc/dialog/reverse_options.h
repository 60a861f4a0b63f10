#pragma once
// The rules of the "Reverse Engineering" options dialog that need no window: the nine object
// kinds it offers, the remembered choices of a model (its REV_SAVE setting) as text and back,
// the state of the kinds' check boxes from what the database system offers, what the user chose
// and whether tables are chosen, and the Match Keys letter of the model (MATCH_KEYS).

#include <array>
#include <string>
#include <string_view>

// The kinds in the order REV_SAVE keeps them.
enum tReverseKind : int {
  kKindViews,
  kKindTriggers,
  kKindProcedures,
  kKindDomains,
  kKindRules,
  kKindDefaults,
  kKindTableSpaces,
  kKindUserTypes,
  kKindSequences,
  kReverseKindCount,
};

// One flag per kind, indexed by tReverseKind.
using tReverseKinds = std::array<bool, kReverseKindCount>;

// REV_SAVE: every kind as "1" or "0" followed by "|".
std::string rev_save_text(const tReverseKinds& chosen);
// The choices REV_SAVE holds: a field read as a number that is not 0 is on; missing fields (a
// shorter or empty text) and fields that are no number are off.
tReverseKinds parse_rev_save(std::string_view text);

// How one kind's check box shows.
struct tKindBox {
  bool enabled = false;
  bool checked = false;
  bool operator==(const tKindBox&) const = default;
};
using tKindBoxes = std::array<tKindBox, kReverseKindCount>;

// The boxes of every kind. Choosing tables forces the kinds that tables need (Domains, Defaults,
// Rules, Table spaces, User types: ticked and fixed) and allows Triggers; a ticked Domains box
// fixes Defaults and Rules as ticked. A kind the database system lacks is disabled and clear,
// whatever was chosen.
tKindBoxes kind_box_states(const tReverseKinds& dbmsHas, const tReverseKinds& chosen, bool tablesChosen);

// The Match Keys choice of the dialog's three radio buttons.
enum class tMatchKeys { kAlways, kNever, kNoForeignKeys };
// "A" Always, "F" If Table has no Foreign Keys, any other letter Never.
tMatchKeys match_keys_from_letter(char letter);
char match_keys_letter(tMatchKeys choice);
