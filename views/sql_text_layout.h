#pragma once
// The layout of SQL text for reading: a statement held as one long line gets a line break before
// each main clause keyword, optionally one select-list column per line, and lines wrapped near
// 70 characters at a comma or at AND, OR or ON. Only line breaks are inserted and runs of blanks
// outside quotes collapsed; the words of the statement stay as they are, so a laid-out text means
// what the original meant. The comparison dialogs lay out both sides the same way, so that line
// layout alone never counts as a difference.

#include <vector>

#include "foundation/string.h"

// The laid-out text; a text that already holds a carriage return and line feed pair comes back
// unchanged. With splitSelectList every top-level comma of the select list ends a line.
tTmpStr format_sql_text(tString text, bool splitSelectList);

// The first step of format_sql_text: a carriage return and line feed before every keyword of the
// list (tried in list order; written in the list's form, a blank in it standing for any run of
// blanks), unless the keyword follows a comma; every other run of blanks becomes one blank.
// Keywords count only as whole words outside quoted text ('...', "...", `...`, [...]), and
// nothing inside quotes changes.
tTmpStr insert_keyword_breaks(const tStr& text, const std::vector<tString>& keywords);
