# How objects are linked and archived: the build's time and disk go mostly to linking some fifty
# executables (tests, benchmarks, programs), each of which used to copy the debug information of
# every library it links.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# A faster linker than GNU ld where one is installed (scripts/install-deps.sh installs mold): the
# first of mold and lld the compiler driver accepts.
option(DALVO_FAST_LINKER "Link with mold or lld where the compiler can use one" ON)
if(DALVO_FAST_LINKER)
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" DALVO_HAS_LINKER_${linker})
    if(DALVO_HAS_LINKER_${linker})
      add_link_options("-fuse-ld=${linker}")
      message(STATUS "Linking with ${linker}")
      break()
    endif()
  endforeach()
endif()

# Debug information in .dwo files beside the objects: the linker no longer reads and copies it
# into every executable, which made each one ten times its code (debuggers find the .dwo files
# through the executable).
option(DALVO_SPLIT_DWARF "Keep debug information in .dwo files beside the objects" ON)
if(DALVO_SPLIT_DWARF)
  check_cxx_compiler_flag(-gsplit-dwarf DALVO_HAS_SPLIT_DWARF)
  if(DALVO_HAS_SPLIT_DWARF)
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
    # The compiler adds name tables for the debugger to every object it splits, nearly half of
    # an executable once merged; mold and lld turn them into the far smaller index gdb reads.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (DALVO_HAS_LINKER_mold OR DALVO_HAS_LINKER_lld))
      add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--gdb-index>)
    endif()
  endif()
endif()

# Static libraries as thin archives: lists of the objects the build keeps anyway instead of a
# second copy of each.
option(DALVO_THIN_ARCHIVES "Archive static libraries as thin archives" ON)
if(DALVO_THIN_ARCHIVES)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()
