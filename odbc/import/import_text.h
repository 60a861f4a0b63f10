#pragma once
// A small text helper of the importers: catalog texts compared and written trimmed. Names are
// compared in foundation's upper_trimmed form.

#include <string>

#include "foundation/string.h"

namespace import_text {

std::string trimmed(const tStr& text);  // without leading and trailing blanks and tabs

// A column default as MariaDB's catalog gives it, in the form a model holds the same value: the
// date and time functions it stores for the SQL keywords (curdate(), curtime(),
// current_timestamp()) as those keywords, a decimal number without the zeros its column's scale
// adds ("-1.50" -1.5, "0.00" 0). Any other text is given back as it is.
std::string mysql_model_default(const std::string& text);

// A check condition as MariaDB's catalog gives it, in the form a model holds it: names out of
// their back-quotes where they need none, keywords and functions (which the server writes in
// lower case and without quotes) in upper case, one blank after each comma. Quoted texts stay as
// they are. isKeyword tells the names that must stay quoted.
std::string mysql_model_condition(const std::string& text,
                                  bool (*isKeyword)(const std::string& word, void* context), void* context);

// The one column a MariaDB check condition names (the back-quoted names it holds, all the same
// but for case); empty when it names none or several.
std::string mysql_condition_column(const std::string& text);

}  // namespace import_text
