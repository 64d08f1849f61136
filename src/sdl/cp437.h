#pragma once

#include <cstdint>
#include <string_view>

// The character codes of code page 437, the character set of the program's
// bitmap font, for characters that arrive as Unicode from text input.

// The CP437 code of a Unicode code point: ASCII 32-126 as is, the characters
// of codes 128-255 by the code page's table, -1 for anything else (control
// characters included, so that text input never imitates a control key).
int cp437fromunicode(uint32_t codepoint);

// Decodes one UTF-8 sequence at the start of `text`, returning its code point
// (0xFFFFFFFF for a malformed one) and the number of bytes it took: at least 1,
// and 0 only for an empty text.
uint32_t decodeutf8(std::string_view text, size_t& length);
