#pragma once
// apply_name_template: the one substitution of the name templates and defaults kept as data
// (DBMS name patterns, field-name templates, attribute defaults): "%" followed by a known letter
// becomes that letter's text. Never a printf format.

#include <initializer_list>
#include <utility>

#include "foundation/string.h"

// One placeholder: the letter after "%" and the text it stands for.
struct tNamePlaceholder {
  char letter;
  const char* text;
};

// The template with every "%<letter>" of a known letter replaced by its text, in one pass (a
// replaced text is not looked at again). A "%" before any other character, or at the end, stays
// as it is.
tTmpStr apply_name_template(const tStr& pattern, std::initializer_list<tNamePlaceholder> placeholders);
// True when the template holds "%<letter>".
bool name_template_has(const tStr& pattern, char letter);
