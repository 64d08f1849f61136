/*
 * Turns the program's arguments into a decision: run, perhaps with a picture, or print something
 * and end with an exit status. The arguments are read once from left to right, and the first one
 * that asks for output or is wrong settles the result, so what follows it is never looked at.
 * Listing and removing work on the kept sessions through the session functions. A relative picture
 * name is made absolute by a separate call.
 */
#include "app/commandline.h"

#include <cstring>
#include <ctime>

#include "platform/dirsearch.h"
#include "platform/printable.h"
#include "platform/statedirectory.h"
#include "session/keptsessions.h"
#include "session/ownfiles.h"

namespace {

// Negative, so that it cannot be confused with the exit statuses 0, 1 and 2.
constexpr int RUN = -1;
constexpr int USAGE_ERROR = 2;

constexpr char USAGE[] =
    "Usage: pixra [--] [PICTURE.bmp|PICTURE.png]\n"
    "Paint 16-colour pictures and save them as BMP or PNG files. A picture named\n"
    "here is opened at start, as FILE, OPEN would open it.\n"
    "\n"
    "A start without a picture brings back the last session kept: the picture\n"
    "and its undo steps as they were when Pixra ended with changes not saved,\n"
    "or was killed.\n"
    "\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --sessions             list the sessions kept and exit\n"
    "  --remove-session NAME  remove the kept session NAME and exit\n"
    "  --                     end the options: the next argument is a picture,\n"
    "                         even one whose name begins with '-'\n";

// Lists the kept sessions, newest first, and how to remove one.
int listsessions(FILE* out) {
  const std::vector<KeptSession> kept = keptsessions();
  if (kept.empty()) {
    std::fprintf(out, "No sessions kept in %s\n", printable(sessionsdirectory()).c_str());
    return 0;
  }
  std::fprintf(out, "Sessions kept in %s, newest first:\n", printable(sessionsdirectory()).c_str());
  for (const KeptSession& k : kept) {
    // Stays empty when the time cannot be converted, so the line is still printed, without a date.
    char when[32] = "";
    const time_t t = static_cast<time_t>(k.time / 1000000000);
    tm local = {};
    if (localtime_r(&t, &local) != nullptr)
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    // A damaged record gives no name or size to print, but its id is still listed because
    // --remove-session needs it.
    if (k.readable) {
      std::fprintf(out, "  %s  %s  %s, %u x %u\n", k.id.c_str(), when,
                   printable(k.record.name).c_str(), k.record.width, k.record.height);
    } else {
      std::fprintf(out, "  %s  %s  (its record is damaged)\n", k.id.c_str(), when);
    }
  }
  std::fputs(
      "pixra without a picture brings back the first; "
      "pixra --remove-session NAME removes one.\n",
      out);
  return 0;
}

int removenamed(const std::string& id, FILE* out, FILE* err) {
  if (!removesession(id)) {
    std::fprintf(err, "pixra: no session '%s' to remove (pixra --sessions lists them)\n",
                 printable(id).c_str());
    return 1;
  }
  std::fprintf(out, "pixra: session %s removed\n", id.c_str());
  return 0;
}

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
    // Only the first "--" ends the options; in "-- --" the second one is taken as a picture's
    // name.
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(argument, "--help") == 0) {
      std::fputs(USAGE, out);
      return 0;
    } else if (options && std::strcmp(argument, "--version") == 0) {
      std::fprintf(out, "pixra %s\n", PIXRA_VERSION);
      return 0;
    } else if (options && std::strcmp(argument, "--sessions") == 0) {
      return listsessions(out);
    } else if (options && std::strcmp(argument, "--remove-session") == 0) {
      // The next argument is the name whatever it begins with, and nothing after it is read.
      if (i + 1 >= argc) return usageerror(err, "--remove-session needs the name of a session");
      return removenamed(argv[i + 1], out, err);
    } else if (options && argument[0] == '-') {
      return usageerror(err, "unknown option '" + printable(argument) + "'");
    } else if (named) {
      return usageerror(err,
                        "one picture at a time: '" + printable(argument) + "' is a second one");
    } else {
      picture = argument;
      // Kept apart from the text, since an empty argument counts as a picture named although it
      // leaves the string empty.
      named = true;
    }
  }
  return RUN;
}

std::string absolutepicture(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  // The parts are joined as they are: "../a.bmp" in /home/u gives "/home/u/../a.bmp".
  return currentdir() + "/" + name;
}
