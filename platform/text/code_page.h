#pragma once
// Conversion between UTF-8 and the code pages a DBF header can declare, and the table of DBF
// language-driver marks.

#include <cstdint>
#include <string>
#include <string_view>

// Converts text in codePage to UTF-8. Code page 0 (and 65001) means the text is UTF-8 already:
// it is copied when valid. Returns false for an unsupported code page or undecodable bytes.
bool code_page_to_utf8(int codePage, std::string_view in, std::string& out);

// Converts UTF-8 text to codePage. Returns false when the input is not valid UTF-8, the code
// page is unsupported, or a character cannot be represented (never a silent substitution).
bool utf8_to_code_page(int codePage, std::string_view in, std::string& out);

// The code page a DBF language-driver mark stands for; 0 for mark 0 (UTF-8) and -1 for a mark
// we do not know.
int code_page_of_dbf_mark(uint8_t mark);

// The DBF language-driver mark of a code page; 0 for code page 0 (UTF-8) or one without a mark.
uint8_t dbf_mark_of_code_page(int codePage);

// Upper- and lower-casing of text stored in codePage, with the same mapping text_upper and
// text_lower apply to UTF-8, byte for byte: a letter whose other case the code page lacks stays
// as it is. Code page 0 is UTF-8; a multi-byte page maps through UTF-8 and keeps a text whose
// mapped form it cannot represent; a code page we cannot convert (an unknown mark's -1) maps
// ASCII letters only.
std::string code_page_upper(int codePage, std::string_view text);
std::string code_page_lower(int codePage, std::string_view text);

// Windows-1252 to UTF-8; the five unassigned bytes map to the C1 controls of the same value.
std::string windows1252_to_utf8(std::string_view text);
