/*
 * Runs other programs through the shell and returns what they print as raw bytes. Both decoders
 * and the PIL check go through commandoutput, so an empty string is their common sign of failure.
 */
#include "support/otherprograms.h"

#include <cstdio>
#include <filesystem>

std::string commandoutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char block[65536];
  size_t got;
  while ((got = fread(block, 1, sizeof block, pipe)) > 0) out.append(block, got);
  // A nonzero exit status discards output already read, so a decoder that fails midway yields no
  // partial picture.
  return pclose(pipe) == 0 ? out : std::string();
}

bool haveimagemagick() {
  return std::filesystem::exists(CONVERT);
}

bool havepil() {
  return std::filesystem::exists(PYTHON) &&
         !commandoutput(std::string(PYTHON) + " -c 'import PIL; print(1)'").empty();
}

std::string imagemagickrgb(const std::string& path) {
  return commandoutput(std::string(CONVERT) + " '" + path + "' -depth 8 rgb:-");
}

std::string pilrgb(const std::string& path) {
  return commandoutput(
      std::string(PYTHON) +
      " -c 'import sys; from PIL import Image; "
      "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert(\"RGB\").tobytes())' '" +
      path + "'");
}
