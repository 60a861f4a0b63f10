# Helpers that give every Dalvo target the same shape.

# Warnings for our own code.
function(dalvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
                                           -Wformat=2 -Wimplicit-fallthrough)
endfunction()

# dalvo_library(<name> [HEADLESS] [DIRS dir...] [DEPS target...] [EXCLUDE file...])
# A static library of every .cpp in the given folders (default: the current one) but the EXCLUDE
# files (a program's main beside the library it is a thin layer over). DEPS are the libraries
# below it, the one statement of the stack that scripts/check_layers.py checks every include
# against; a HEADLESS library must not reach Qt, directly or through its DEPS.
function(dalvo_library name)
  cmake_parse_arguments(ARG "HEADLESS" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ".")
  endif()
  set(sources "")
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  if(NOT sources)
    # A folder whose sources are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  dalvo_warnings(${name})
endfunction()

# dalvo_library_part(<library> [DIRS dir...])
# The sources of the given folders of the current one (default: itself) compiled here and
# archived into <library>, defined before: for subsystems that call each other and so share one
# library, while each folder's own CMakeLists.txt compiles its own sources. The part compiles with
# the library's DEPS.
function(dalvo_library_part library)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ".")
  endif()
  set(sources "")
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()  # a folder whose sources are still to come
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" folder "${folder}")
  set(part "${library}_part_${folder}")
  get_target_property(deps ${library} LINK_LIBRARIES)
  add_library(${part} OBJECT ${sources})
  target_include_directories(${part} PRIVATE "${PROJECT_SOURCE_DIR}")
  if(deps)
    target_link_libraries(${part} PRIVATE ${deps})
  endif()
  dalvo_warnings(${part})
  target_sources(${library} PRIVATE $<TARGET_OBJECTS:${part}>)
endfunction()

# dalvo_test_flags(<target>)
# The compile flags every test executable shares with the precompiled header they reuse.
function(dalvo_test_flags name)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  dalvo_warnings(${name})
  # Test sources are mostly expanded test macros: full optimisation and debug information cost
  # three times the compile time of the program's own code and buy the tests nothing but line
  # tables; -Og compiles them a fifth faster than -O1 into smaller objects. Benchmarks keep the
  # program's flags.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
  # Code of the tests that link Qt is position independent as Qt asks; all tests compile so,
  # since a precompiled header serves only code of its own kind.
  target_compile_options(${name} PRIVATE -fPIC)
  # GCC 12 reports its own string concatenation, inlined from the precompiled standard headers,
  # as out of bounds or overflowing (known false positives of -Warray-bounds and
  # -Wstringop-overflow once optimising); the program's code keeps both warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# The precompiled test framework headers, built by an executable of no tests of its own with the
# test executables' flags.
function(dalvo_test_pch)
  if(TARGET dalvo_test_pch)
    return()
  endif()
  set(source "${PROJECT_BINARY_DIR}/dalvo_test_pch.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// The test executables' precompiled header is compiled with this empty source.\n")
  endif()
  add_executable(dalvo_test_pch "${source}")
  dalvo_test_flags(dalvo_test_pch)
  target_precompile_headers(dalvo_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <cstdint>
                                                   <functional> <memory> <string> <vector>)
endfunction()

# dalvo_test(<name> [WHOLE] [DIRS dir...] [DEPS target...] [LABELS label...])
# One GoogleTest executable of every .cpp in the given folders, registered with CTest: each test
# on its own, or with WHOLE the executable as one CTest test (its tests share what it starts
# once, such as database servers).
function(dalvo_test name)
  cmake_parse_arguments(ARG "WHOLE" "" "DIRS;DEPS;LABELS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ".")
  endif()
  set(sources "")
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  dalvo_test_pch()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  # Every test source starts with the test framework's headers, whose parsing cost more than
  # most tests themselves: one precompiled header, compiled once for all test executables.
  dalvo_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM dalvo_test_pch)
  set(props "")
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# dalvo_test_paths(<target>)
# Gives the target tests/support/test_paths.cpp, the one source that carries the build's paths of
# the resource library, the installed tables, the checkout and the build folder (absolute paths differ between checkouts, so no
# other object may depend on them if the compiler cache is to share it), and builds both first.
function(dalvo_test_paths target)
  set(source "${PROJECT_SOURCE_DIR}/tests/support/test_paths.cpp")
  target_sources(${target} PRIVATE "${source}")
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES COMPILE_DEFINITIONS
    "DALVOR32_LIBRARY=\"$<TARGET_FILE:dalvor32>\";DALVO_TABLES_DIR=\"${CMAKE_BINARY_DIR}/share/dalvo\";DALVO_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";DALVO_BUILD_DIR=\"${CMAKE_BINARY_DIR}\"")
  add_dependencies(${target} dalvor32 dalvo_tables)
endfunction()

# dalvo_test_tree_pane(<target>)
# Gives the target the object of tests/support/tree_pane_maker.cpp (compiled once for every target
# that asks), which installs the shell's model tree pane before the tests run as the program's
# start-up does, so that the diagram windows the target makes have their pane, and links the
# pane's library.
function(dalvo_test_tree_pane target)
  if(NOT TARGET dalvo_test_tree_pane)
    add_library(dalvo_test_tree_pane OBJECT "${PROJECT_SOURCE_DIR}/tests/support/tree_pane_maker.cpp")
    target_link_libraries(dalvo_test_tree_pane PRIVATE dalvo_app_tree)
    dalvo_warnings(dalvo_test_tree_pane)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:dalvo_test_tree_pane>)
  target_link_libraries(${target} PRIVATE dalvo_app_tree)
endfunction()
