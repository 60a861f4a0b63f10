#pragma once
// The text form of a compare result tree: what tests hold as the golden form of a comparison and
// what a developer reads in a trace. One line per result object (kind caption, quoted name,
// status and action texts, both identifiers), under it its properties (name, quoted current and
// compared value, property action), then its members, each level indented by two blanks:
//
//   Entity "CUSTOMER": Modified, Modify Compared, ids 12/15
//     . LEN "10" | "20", apply
//     Field "NAME": Added, Add to Compared, ids 13/0
//
// Names and values are quoted with \\, \", \n, \r and \t escaped, so every object and property
// stays one line whatever it holds (view SQL, procedure texts). A status or action without a text
// (an object still being built, a value out of range) shows its number. An empty list gives the
// empty text.

#include "compare/compare_object.h"
#include "foundation/string.h"

struct tCompareDumpOptions {
  // Identifiers as presence marks ("+" for one, "0" for none) instead of their values, for
  // goldens that must not depend on the order in which a fixture created its objects.
  bool identifierPresence = false;
};

tTmpStr compare_dump(pModelCompareObject_tCollect* results, const tCompareDumpOptions& options = {});
// One object with its properties and members, starting at the given depth.
tTmpStr compare_dump_object(tModelCompareObject* object, const tCompareDumpOptions& options = {},
                            int32_t depth = 0);
