/*
 * Joins a launcher's arguments into one line and reads a help request or a window number from it;
 * where a number is expected but no digit stands, the result is 0.
 */
#include "programs/launchers/launcher_args.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal number at the start of the text after blanks, as far as its digits go (0 without any).
uint64_t leading_number(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  uint64_t value = 0;
  // For empty or all-blank text at is npos, and the loop does not run.
  for (; at != std::string_view::npos && at < text.size() && is_digit(text[at]); ++at) {
    value = value * 10 + static_cast<uint64_t>(text[at] - '0');
  }
  return value;
}

bool only_digits_after_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  for (size_t at = first; at < text.size(); ++at) {
    if (!is_digit(text[at])) return false;
  }
  return true;
}

}  // namespace

tHelpRequest parse_help_command_line(std::string_view line) {
  tHelpRequest request;
  size_t cut = std::string_view::npos;
  // Commas are tried from the right: "a,b.hlp, 12" is cut at the second one, giving file "a,b.hlp"
  // and topic 12. In "a.hlp,12x" no comma qualifies, so the first one is used and the topic still
  // reads as 12. The search ends at comma 0, since comma - 1 would wrap round and start again from
  // the end.
  for (size_t comma = line.rfind(','); comma != std::string_view::npos;
       comma = comma == 0 ? std::string_view::npos : line.rfind(',', comma - 1)) {
    if (only_digits_after_blanks(line.substr(comma + 1))) {
      cut = comma;
      break;
    }
  }
  if (cut == std::string_view::npos) cut = line.find(',');
  if (cut == std::string_view::npos) {
    request.file = std::string(line);
    return request;
  }
  request.file = std::string(line.substr(0, cut));
  request.hasTopic = true;
  request.topic = static_cast<uint32_t>(leading_number(line.substr(cut + 1)));
  return request;
}

uint64_t parse_window_number(std::string_view line) {
  return leading_number(line);
}

std::string joined_arguments(int argc, char** argv) {
  std::string line;
  for (int index = 1; index < argc; ++index) line += (index > 1 ? " " : "") + std::string(argv[index]);
  return line;
}
