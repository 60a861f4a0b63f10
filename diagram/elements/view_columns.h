#pragma once
// The column lines a logical-view box shows for a view that is not built from the model's
// entities: the select list of the view's SQL text, split at its top-level commas. The SQL is the
// user's text, parsed for display only: any text gives lines or none, never a read past its ends.

#include <string>
#include <string_view>
#include <vector>

// Parts longer than this many characters are cut.
inline constexpr size_t kViewColumnMaxChars = 25;
inline constexpr size_t kViewColumnCutChars = 21;  // kept of a cut part, followed by " ..."

// The lines of the select list between the first "SELECT" and the first "FROM" (found without
// regard to case, tabs and line breaks read as blanks), after a leading "ALL" or "DISTINCT": one
// per comma-separated part outside parentheses, trimmed, long ones cut; an empty part before a
// comma is a line, an empty last part is not. No lines without both words in that order. The
// lines come sorted in byte order.
std::vector<std::string> view_select_columns(std::string_view sql);
