#pragma once

#include <string>

// Other programs that read and write picture files, which the tests compare
// the program's files with: ImageMagick's convert and Python's PIL.
constexpr const char* CONVERT = "/usr/bin/convert";
constexpr const char* PYTHON = "/usr/bin/python3";

// The standard output of a shell command; empty when it failed.
std::string commandoutput(const std::string& command);

bool haveimagemagick();
bool havepil();

// Another program's decoding of a picture file as RGB triples; empty when it
// failed.
std::string imagemagickrgb(const std::string& path);
std::string pilrgb(const std::string& path);
