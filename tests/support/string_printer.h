#pragma once
// Test messages show the program's texts as their text: with this header, EXPECT_EQ(name,
// "CUSTOMER") on a tString reports "Which is: ORDERS" rather than the object's bytes. The
// comparison itself is the texts' own operator== (foundation/string.h). Include it in every test
// source that compares texts, through the fixtures' support headers.

#include <ostream>

#include "foundation/string.h"

inline void PrintTo(const tStr& text, std::ostream* out) {
  *out << text.Str();
}
inline void PrintTo(const tString& text, std::ostream* out) {
  *out << text.Str();
}
inline void PrintTo(const tTmpStr& text, std::ostream* out) {
  *out << text.Str();
}
