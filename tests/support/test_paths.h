#pragma once
// Where the build put what the model tests and benchmarks read: the resource library and the
// installed program-wide tables. The paths are compiled into one small source of each executable
// (tests/support/test_paths.cpp, added by dalvo_test_paths in cmake/DalvoTargets.cmake), so every
// other object is the same in every checkout and is shared through the compiler cache.

// The resource library dalvor32 of the build.
const char* test_resource_library();
// The installed program-wide tables of the build (share/dalvo).
const char* test_tables_folder();
// The checkout's root folder (golden files and helper scripts of the tests live under it).
const char* test_source_folder();
// The build folder (tools the tests install for themselves go under it).
const char* test_build_folder();
