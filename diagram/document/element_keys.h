#pragma once
// The one checked make of the key of a new diagram element: placing, pasting and the model tools
// give every box, symbol and line they make for a model object its key through it.

#include <cstdint>

// The raw key of the kind for the object number. A number that does not fit the key's 16 bits
// gets none (its element would carry another object's key) and one line in the messages window.
bool element_key(uint16_t kind, int32_t number, int32_t& key);
