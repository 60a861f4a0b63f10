// dalvo_build_tables: turns the table sources under data/tables into the program-wide xBase
// tables. Run by the build: dalvo_build_tables OUTPUT_FOLDER SOURCE.tbl...
// A malformed source fails the run with "file:line: message" on stderr.

#include <cstdio>
#include <string>
#include <vector>

#include "data/builder/table_builder.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SOURCE.tbl...\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> sources(argv + 2, argv + argc);
  tSourceError error;
  if (!build_all_tables(sources, argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.Text().c_str());
    return 1;
  }
  return 0;
}
