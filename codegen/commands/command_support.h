#pragma once
// What every template command shares: the argument-count test, the reading of numbers, the
// forms of answers (one text, object references, lists over descriptors, typed attribute
// values, truth values) and the model a command works on.

#include <tcl.h>

#include <cstdint>

#include "foundation/string.h"

class tDataModel;
class tDescriptor;

// Command names of the Tcl arrays and texts the commands read; filled once from the catalog
// when the engine registers the commands.
struct tCommandTexts {
  tString defaultsArray;  // "defaults"
  tString trueElement;
  tString falseElement;
  tString emptyDateElement;
};
const tCommandTexts& command_texts();
void load_command_texts();

// True (with message 33000 as the result) when the argument count is not expected + 1.
bool wrong_arg_count(Tcl_Interp* interp, int argc, const char* argv[], int expected);

// A number as atol reads it: leading blanks, one sign, digits up to the first other character.
int32_t arg_number(const char* text);

// The template model, or null with an error result naming the command.
tDataModel* command_model(Tcl_Interp* interp, const char* command);

void set_text_result(Tcl_Interp* interp, const tStr& text);
// Appends identifier, then record number, as two list elements.
void append_object_ref(Tcl_Interp* interp, int32_t record, int32_t identifier);
// Appends identifier (its IDENTIFIER text, trimmed; a running number when it cannot be read)
// and record number of every record of the descriptor in its order.
void append_object_list(Tcl_Interp* interp, tDescriptor* descriptor);
// The value of defaults(true) or defaults(false) as the result.
void set_truth_result(Tcl_Interp* interp, bool value);
// A field value by its type letter: logicals as truth values, empty numbers 0, empty dates
// defaults(emptydate), anything else as it is.
void set_typed_result(Tcl_Interp* interp, char type, const tStr& text);
