#pragma once
// Name services of the model core that stand outside tDataModel: whole-word replacement of an
// identifier inside a text, and the program-wide list of the captions of the dictionary tables.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"

class tDataModel;

// Replaces the occurrences of oldName in text (compared without regard to case) that pass the
// boundary test of the mode: 0 the character after is no letter, digit or "_"; 1 the character
// before is none of these; 2 the same, "}" counting as a name character too; any other mode no
// test. An oldName holding "[" is replaced wherever it occurs. True when at least one occurrence
// was replaced; result then holds the new text (kept occurrences keep their letters). On false
// result is not complete.
bool replace_identifier(tDataModel* model, const tStr& text, const tStr& oldName, const tStr& newName,
                        tString& result, int32_t mode);

// The captions of the 30 dictionary tables in table order (position 1 = DDGLB); empty until
// fill_table_captions ran. Lives until program exit.
tStringList& table_captions();
// Empties the list and loads the 30 captions from the message catalog.
void fill_table_captions();
