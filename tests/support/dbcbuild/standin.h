#pragma once
// Where the container builder's stand-in is for the container tests (vfp_tests, which builds it
// into its own folder), and how a test makes it the program's builder: linked as "dbcbuild" into
// the folder DALVO_HOME names, where the agents look for the outside programs.
//
// What the stand-in does is described at the top of tests/support/dbcbuild/dbcbuild.cpp; its exit
// codes are 0 done, 1 failed, 2 a command line it cannot read, 3 a mode or object it does not
// support. With kFailMidwayVariable set it exits 1 right after the first record it writes.

#include <filesystem>
#include <string>

namespace dbcbuild_standin {

inline constexpr const char* kFailMidwayVariable = "DALVO_DBCBUILD_FAIL_MIDWAY";

// The stand-in's file, beside the running test executable.
inline std::string program() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "dbcbuild_standin" / "dbcbuild")
      .string();
}

// Links the stand-in as "dbcbuild" into the folder (the one DALVO_HOME names for the test).
inline void install(const std::string& programHome) {
  std::filesystem::create_directories(programHome);
  std::filesystem::create_symlink(program(), std::filesystem::path(programHome) / "dbcbuild");
}

}  // namespace dbcbuild_standin
