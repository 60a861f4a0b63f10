#pragma once
// Selecting the resource library at program start and testing that it is the one the program was
// built with: its version string must equal the program's own revision text exactly.

// The resource library the program loads by name, and the revision text both must carry.
inline constexpr char kResLibraryName[] = "dalvor32";
inline constexpr char kResLibraryRevision[] = "$Revision:   1.29  $";

enum class tResLibraryState {
  Ready,           // loaded, version string as expected
  NotLoaded,       // the library cannot be loaded; the program stays the resource module
  VersionMismatch  // loaded, but its version string differs
};

// Makes fileName the resource module of the program's GUI object and tests its version string.
tResLibraryState open_resource_library(const char* fileName = kResLibraryName);

// The fatal message for a failed state (the program holds these texts itself, since the catalog
// cannot be trusted or reached then); null for Ready.
const char* resource_library_fatal_text(tResLibraryState state);
