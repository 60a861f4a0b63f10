#pragma once
// apply_name_template: the one substitution of the name templates and defaults kept as data
// (DBMS name patterns, field-name templates, attribute defaults): "%" followed by a known letter
// becomes that letter's text. Never a printf format. unique_counted_name: a name made free by a
// counter at its end. upper_trimmed: the compared form of a name.

#include <cstdint>
#include <functional>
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

// The text without blanks and tabs at both ends, upper-cased: the form names are compared in.
tTmpStr upper_trimmed(const tStr& text);

// The text cut to at most `bytes` bytes without splitting a UTF-8 character; the text itself when
// it is not longer.
tTmpStr cut_to_bytes(const tStr& text, int32_t bytes);

// A name not yet taken: the given name when it is free; else the first candidate, k = 0, 1, 2 ...
// lastCounter, that is free, each being the base cut to (maximum - digits of k) characters and
// followed by k. After lastCounter the last candidate is answered even when it is taken. A
// maximum of 0 or less means no limit; a cut keeps at least one character of the base and never
// splits a UTF-8 character.
tTmpStr unique_counted_name(const tStr& given, const tStr& base, int32_t maximum,
                            const std::function<bool(const tStr&)>& taken, int32_t lastCounter = 999);
