#pragma once
// The command lines of the two launchers, read as their programs read them.

#include <cstdint>
#include <string>
#include <string_view>

// helpctx: a help file, optionally followed by a comma and a topic number. The topic follows the
// last comma after which only digits stand (blanks before them allowed), so a help path that holds
// a comma stays whole; without such a comma, the first comma starts the topic, read as far as its
// digits go. hasTopic is false when no comma stands in the text at all (the contents and index).
struct tHelpRequest {
  std::string file;
  bool hasTopic = false;
  uint32_t topic = 0;
};
tHelpRequest parse_help_command_line(std::string_view line);

// dsnsetup: the parent window's number in decimal (leading blanks skipped, up to the first
// character that is not a digit; 0 when there is none).
uint64_t parse_window_number(std::string_view line);

// The program's arguments joined by blanks, as the one command line the launchers read.
std::string joined_arguments(int argc, char** argv);
