// pixra-floorcopy IN OUT
//
// The floor of a load and a save: reads IN in blocks and writes the same
// bytes to a new file OUT, synced to the disk before it ends, as the durable
// save does. Exit status 0 when done, 1 on any failure.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixra-floorcopy IN OUT\n");
    return 1;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) {
    std::perror("pixra-floorcopy");
    return 1;
  }
  std::vector<char> block(256 * 1024);
  ssize_t got = 0;
  while ((got = read(in, block.data(), block.size())) > 0) {
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = write(out, block.data() + done, static_cast<size_t>(got - done));
      if (wrote <= 0) {
        std::perror("pixra-floorcopy");
        return 1;
      }
      done += wrote;
    }
  }
  if (got < 0 || fsync(out) != 0 || close(out) != 0) {
    std::perror("pixra-floorcopy");
    return 1;
  }
  close(in);
  return 0;
}
