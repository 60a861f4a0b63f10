/*
 * Joins the log's lines in order, each ended by a newline.
 */
#include "programs/dictupgrade/upgrade_log.h"

std::string tUpgradeLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}
