#pragma once
// Builds the program-wide xBase tables (data file, memo file, production index) from their
// table sources (source_reader.h).
//
// A source whose layout is "layout of NAME" takes the fields and tags that the meta dictionary
// sources (DDM, DDMIDX) give for NAME: the DDM rows of that D_NAME in NUMBER order without
// CATEGORY "L", TYPE "T" made "C" and "O" made "M"; the DDMIDX rows in NUMBER order, each tag
// without filter, not unique, ascending. Nothing throws; failures come back as tSourceError.

#include <string>
#include <string_view>
#include <vector>

#include "data/builder/source_reader.h"

// The layout of a dictionary table as the meta dictionary sources describe it. False with
// error set when the rows are malformed or describe no field of that table.
bool meta_layout_of(const tTableSource& ddm, const tTableSource& ddmidx, std::string_view table,
                    std::vector<tSourceField>& fields, std::vector<tSourceTag>& tags, tSourceError& error);

// Writes one table into folder (which must exist) as <file>.dbf with its production index,
// replacing older files of that name. False with error set.
bool build_table_files(const tTableSource& source, const std::vector<tSourceField>& fields,
                       const std::vector<tSourceTag>& tags, const std::string& folder, tSourceError& error);

// Reads every source and builds every table into folder (created when missing). The sources of
// DDM and DDMIDX must be among them when any source takes its layout from the meta dictionary.
bool build_all_tables(const std::vector<std::string>& sourcePaths, const std::string& folder,
                      tSourceError& error);
