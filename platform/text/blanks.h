#pragma once
// trim_blanks: a text without the blanks and tabs around it, the one form of trimming the
// settings file and the catalog answers of the data sources share.

#include <string>

std::string trim_blanks(const std::string& text);
