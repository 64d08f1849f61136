#include "app/commandline.h"

#include <cstring>

#include "platform/dirsearch.h"

namespace {

constexpr int RUN = -1;
constexpr int USAGE_ERROR = 2;

constexpr char USAGE[] =
    "Usage: pixra [--] [PICTURE.bmp|PICTURE.png]\n"
    "Paint 16-colour pictures and save them as BMP or PNG files. A picture named\n"
    "here is opened at start, as FILE, OPEN would open it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         end the options: the next argument is a picture, even one\n"
    "             whose name begins with '-'\n";

int usageerror(FILE* err, const std::string& what) {
  std::fprintf(err, "pixra: %s\n%s", what.c_str(), USAGE);
  return USAGE_ERROR;
}

}  // namespace

int readcommandline(int argc, const char* const* argv, FILE* out, FILE* err, std::string& picture) {
  picture.clear();
  bool named = false;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(argument, "--help") == 0) {
      std::fputs(USAGE, out);
      return 0;
    } else if (options && std::strcmp(argument, "--version") == 0) {
      std::fprintf(out, "pixra %s\n", PIXRA_VERSION);
      return 0;
    } else if (options && argument[0] == '-') {
      return usageerror(err, "unknown option '" + std::string(argument) + "'");
    } else if (named) {
      return usageerror(err,
                        "one picture at a time: '" + std::string(argument) + "' is a second one");
    } else {
      picture = argument;
      named = true;
    }
  }
  return RUN;
}

std::string absolutepicture(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return currentdir() + "/" + name;
}
