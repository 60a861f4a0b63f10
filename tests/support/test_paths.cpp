#include "tests/support/test_paths.h"

const char* test_resource_library() {
  return DALVOR32_LIBRARY;
}

const char* test_tables_folder() {
  return DALVO_TABLES_DIR;
}

const char* test_source_folder() {
  return DALVO_SOURCE_DIR;
}

const char* test_build_folder() {
  return DALVO_BUILD_DIR;
}
