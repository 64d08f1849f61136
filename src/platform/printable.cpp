/*
 * Copies a name byte by byte, replacing control characters and backslashes with escapes.
 */
#include "platform/printable.h"

#include <cstdio>

namespace {

void escape(std::string& out, unsigned char byte) {
  // Room for four characters and the closing zero.
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

}  // namespace

std::string printable(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); i++) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // Zero after the last byte, so a final 0xC2 is copied unchanged.
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 32 || byte == 127) {
      escape(out, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // U+0085, stored as C2 85 in UTF-8, becomes \xC2\x85; both bytes are consumed here.
      escape(out, byte);
      escape(out, next);
      i++;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}
