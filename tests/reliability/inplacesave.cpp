// A save in place and nothing else, for a test that ends it from outside
// (killed_save_test): writes `pattern(SIZE, 'A')` to FILE through the
// crash-safe writer. Its exit status is 0 when the save was committed.

#include <cstdint>
#include <cstdlib>

#include "safewrite/replacingfile.h"
#include "support/testfiles.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string bytes = pattern(std::strtoul(argv[2], nullptr, 10), 'A');
  ReplacingFile file;
  const bool saved = file.open(argv[1]) &&
                     file.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) &&
                     file.commit();
  return saved ? 0 : 1;
}
