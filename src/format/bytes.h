#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a picture format reads its bytes from: a file, or bytes in memory
// (the clipboard's, a dropped image's).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Reads up to `length` bytes at `offset`; returns how many were there.
  virtual size_t readat(uint64_t offset, uint8_t* to, size_t length) const = 0;
};

// Bytes in memory, which must outlive the source.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, size_t length) : bytes_(bytes), length_(length) {}
  uint64_t size() const override { return length_; }
  size_t readat(uint64_t offset, uint8_t* to, size_t length) const override;

 private:
  const uint8_t* bytes_;
  size_t length_;
};

// Where a picture format writes its bytes to, in order, of a length known
// only at the end.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False once a write failed; the writer then stops.
  virtual bool write(const uint8_t* bytes, size_t length) = 0;
};

// The bytes written, kept in memory.
class MemorySink : public ByteSink {
 public:
  bool write(const uint8_t* bytes, size_t length) override;
  std::vector<uint8_t> bytes;
};
