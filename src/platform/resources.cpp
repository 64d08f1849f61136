#include "resources.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isfile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The directory of the running program, read with a buffer that grows until
// the whole link fits; "" when it cannot be read.
std::string programdir() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<size_t>(length));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const size_t slash = buffer.rfind('/');
  return slash == std::string::npos ? "" : buffer.substr(0, slash);
}

}  // namespace

std::string resourcepath(const char* name) {
  return resourcepath(name, programdir());
}

std::string resourcepath(const char* name, const std::string& exedir) {
  const std::string local = std::string("pxrbmp/") + name;
  if (isfile(local)) return local;
  if (!exedir.empty()) {
    const std::string beside = exedir + "/" + local;
    if (isfile(beside)) return beside;
    // An installed program, wherever its prefix was moved: <prefix>/bin/pixra
    // and <prefix>/share/pixra/pxrbmp.
    const std::string relocated = exedir + "/../share/pixra/" + local;
    if (isfile(relocated)) return relocated;
  }
#ifdef PIXRA_DATADIR
  const std::string installed = std::string(PIXRA_DATADIR) + "/" + local;
  if (isfile(installed)) return installed;
#endif
  return local;
}
