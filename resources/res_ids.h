#pragma once
// Names of the message-catalog ids that code asks for (resources/catalog.txt holds the texts).
// Convention: code never writes a catalog id as a bare number; it names it here, one constant a
// line in the form below, and the gui tests check every constant of this file against the built
// catalog and look for bare numbers passed to the resource text functions.

#include <cstdint>

// clang-format off
inline constexpr uint32_t IDS_VERSION = 30001;        // revision text compared at start
// clang-format on
