# Helpers that give every Dalvo target the same shape.

# Warnings for our own code.
function(dalvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
                                           -Wformat=2 -Wimplicit-fallthrough)
endfunction()

# The standard headers nearly every source of the program reaches (strings, containers, function
# objects, streams), precompiled once with the libraries' flags and reused by every library:
# their parsing took most of a typical source's compile time. The fuzz build, whose libraries
# take flags of their own, parses them as before.
option(DALVO_LIBRARY_PCH "Precompile the standard headers for the libraries" ON)
set(DALVO_STANDARD_HEADERS <algorithm> <array> <atomic> <cstdint> <cstdio> <cstdlib> <cstring>
                           <functional> <map> <memory> <ostream> <set> <string> <string_view>
                           <unordered_map> <unordered_set> <utility> <vector>)

# dalvo_library_pch(<target>)
# The target's sources start with the libraries' precompiled standard headers, unless the
# library precompiles headers of its own (DALVO_OWN_PCH_LIBRARIES).
set(DALVO_OWN_PCH_LIBRARIES dalvo_win32)
function(dalvo_library_pch target)
  if(NOT DALVO_LIBRARY_PCH OR DALVO_FUZZ OR target IN_LIST DALVO_OWN_PCH_LIBRARIES)
    return()
  endif()
  if(NOT TARGET dalvo_library_pch)
    set(source "${PROJECT_BINARY_DIR}/dalvo_library_pch.cpp")
    if(NOT EXISTS "${source}")
      file(WRITE "${source}" "// The libraries' precompiled header is compiled with this empty source.\n")
    endif()
    add_library(dalvo_library_pch OBJECT "${source}")
    target_include_directories(dalvo_library_pch PRIVATE "${PROJECT_SOURCE_DIR}")
    dalvo_warnings(dalvo_library_pch)
    target_precompile_headers(dalvo_library_pch PRIVATE ${DALVO_STANDARD_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM dalvo_library_pch)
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
  dalvo_library_pch(${name})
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
  dalvo_library_pch(${part})
  target_sources(${library} PRIVATE $<TARGET_OBJECTS:${part}>)
endfunction()

option(DALVO_TEST_LINE_TABLES "Line tables in the test executables' own objects" OFF)

# dalvo_test_flags(<target>)
# The compile flags every test executable shares with the precompiled header they reuse.
function(dalvo_test_flags name)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  dalvo_warnings(${name})
  # Test sources are mostly expanded test macros: full optimisation and debug information cost
  # three times the compile time of the program's own code and buy the tests nothing: -Og
  # compiles them a fifth faster than -O1 into smaller objects, and without even line tables a
  # sixth faster again (a failure names its file and line through the test macros; the libraries
  # the tests link keep their debug information). DALVO_TEST_LINE_TABLES gives a debugger the
  # tests' lines. Benchmarks keep the program's flags.
  if(DALVO_TEST_LINE_TABLES)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
  else()
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g0>)
  endif()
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

# dalvo_test_tool_flags(<target>)
# The test executables' light optimisation for a helper program the tests start (a stand-in of an
# outside program, a maker of large models): its own code is glue around the libraries it links,
# which keep the program's flags, and compiled at -O2 with full debug information it took as long
# as a batch of tests.
function(dalvo_test_tool_flags name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g0>)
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
  target_precompile_headers(dalvo_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${DALVO_STANDARD_HEADERS})
endfunction()

# Test sources compiled in batches (unity builds): the project's headers, which most test sources
# spend more time parsing than compiling their own tests, are read once per batch instead of once
# per source. Sources of one batch share a translation unit, so two that declare the same name
# at file scope (helpers in unnamed namespaces, constants, or two support headers defining it
# each their own way) must not meet: scripts/unity_groups.py reads what each source and the test
# headers it includes declare at column 0 and batches only sources without such a name in common.
# A test source keeps its code in a namespace named after its file (inside the namespace of the
# fixture it shares, if any), whose names meet no other source's: without it, common helper
# names (kCustomer, kOk, click) split the sources into three times as many batches. Batches of 16
# compile a tenth faster than batches of 8 (each batch costs one more reading of the headers);
# the largest take under a minute.
# It runs when CMake configures, so after adding a clashing declaration to a source already
# batched, run cmake again; a source can be kept out of the batches with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in its folder's CMakeLists.txt. Sources with COMPILE_DEFINITIONS of their own stay out anyway.
option(DALVO_UNITY_TESTS "Compile the test sources in batches" ON)
set(DALVO_UNITY_TEST_BATCH 16 CACHE STRING "Test sources per batch of a unity build")
if(DALVO_UNITY_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

# dalvo_test_unity(<target> <sources variable>)
# Batches the sources, listed in the variable, for the target to be made of them: groups of
# sources whose file-scope names do not clash, each source that brings names into scope with a
# using-directive last in its group (the variable is reordered so).
function(dalvo_test_unity name sources_var)
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/unity_groups.py"
                          "${PROJECT_SOURCE_DIR}" "${DALVO_UNITY_TEST_BATCH}" ${${sources_var}}
                  OUTPUT_VARIABLE grouping RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity_groups.py failed for ${name}")
  endif()
  string(REPLACE "\n" ";" grouping "${grouping}")
  set(ordered "")
  foreach(line ${grouping})
    if(line MATCHES "^([0-9]+) (.+)$")
      set_source_files_properties("${CMAKE_MATCH_2}" PROPERTIES UNITY_GROUP "${name}_${CMAKE_MATCH_1}")
      list(APPEND ordered "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${sources_var} ${ordered} PARENT_SCOPE)
endfunction()

# dalvo_test(<name> [WHOLE [SHARDS k]] [COST seconds] [DIRS dir...] [DEPS target...]
#            [LABELS label...])
# One GoogleTest executable of every .cpp in the given folders, registered with CTest: each test
# on its own, or with WHOLE the executable as one CTest test (its tests share what it starts
# once, such as database servers). SHARDS splits a WHOLE executable into k CTest tests,
# <name>_shard<i>, each a run of the executable over every k-th of its tests (GoogleTest's
# sharding), so that CTest runs a long executable's parts side by side; each part starts what
# its own tests need once. COST, about the seconds each CTest test takes, has CTest start the
# long ones first, where a build folder has no timings of its own yet (a fresh checkout): started
# last, they left the run's end to one of them on one core. A WHOLE executable counts as long.
function(dalvo_test name)
  cmake_parse_arguments(ARG "WHOLE" "SHARDS;COST" "DIRS;DEPS;LABELS" ${ARGN})
  if(ARG_WHOLE AND NOT ARG_COST)
    set(ARG_COST 30)
  endif()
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
  if(DALVO_UNITY_TESTS)
    dalvo_test_unity(${name} sources)
  endif()
  add_executable(${name} ${sources})
  if(DALVO_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A batch includes its sources as headers, for which GCC warns of a fixture of an unnamed
    # namespace that a test outside it derives from; within one source it is no hazard.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  # Every test source starts with the test framework's headers, whose parsing cost more than
  # most tests themselves: one precompiled header, compiled once for all test executables.
  dalvo_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM dalvo_test_pch)
  set(props "")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  if(ARG_WHOLE AND ARG_SHARDS GREATER 1)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_shard${shard} COMMAND ${name})
      set_tests_properties(${name}_shard${shard} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}" ${props})
    endforeach()
    return()
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${props})
    return()
  endif()
  if(props)
    set(props PROPERTIES ${props})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# dalvo_test_long(<target> <seconds> <regex>)
# A COST for those of the target's tests, each registered on its own, whose names match: the
# seconds one takes. CTest starts the costliest tests first only where the build folder has no
# timings of its own (a fresh checkout); one long test among many short ones of its executable,
# started in its turn, was the last to end, alone on one core. The costs are set when CTest reads
# the tests the executable listed.
function(dalvo_test_long target seconds regex)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_long_${seconds}.cmake")
  file(WRITE "${file}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  if(test MATCHES \"${regex}\")\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES COST ${seconds})\n"
    "  endif()\n"
    "endforeach()\n")
  # After the include file of the executable's tests, which the discovery appended before.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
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
