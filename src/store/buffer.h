#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class DiskBuffer;
class History;

// The largest width and height a Buffer holds: both are 16-bit.
constexpr uint32_t BUFFER_MAX_SIDE = 65535;

// The store of one picture: width x height bytes, pixel (x, y) at index
// y * width + x, white when new.
//
// Every write goes through set or the bytes handed out by writable and
// writablerows, so that a history recording a step keeps the old bytes of
// what the step writes before they change, and the old store itself when the
// step destroys it.
class Buffer {
 public:
  uint16_t width;
  uint16_t height;
  uint16_t ptrw = 0;
  uint16_t ptrh = 0;
  int DISKBUF = 1;
  DiskBuffer* diskbuffer;
  static_assert(BUFFER_MAX_SIDE == static_cast<decltype(width)>(~0u));
  // The history recording the step under way, or nullptr.
  History* recorder = nullptr;

  // A store that cannot be had ends the program (see DiskBuffer).
  Buffer(unsigned long w, unsigned long h);
  ~Buffer();
  // A new store of w x h, or null when no room can be found for its bytes.
  static std::unique_ptr<Buffer> create(unsigned long w, unsigned long h);
  // Writes `count` whole rows of a new store from row `first` into `to`.
  using RowFill = std::function<void(uint32_t first, uint32_t count, uint8_t* to)>;
  // The same, its rows given by `rows` as it is made rather than white, so
  // that each byte is written once: asked for pieces of whole rows from the
  // top, and again from the top should the store move from a swap file to
  // memory. No history sees these writes: the store is new.
  static std::unique_ptr<Buffer> create(unsigned long w, unsigned long h, const RowFill& rows);
  // The store over `bytes`, or null (the bytes freed) when either is missing.
  static std::unique_ptr<Buffer> adopt(unsigned long w, unsigned long h, DiskBuffer* bytes);
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  char get(unsigned long index);
  void set(unsigned long index, char data);
  char getnext();

  // The bytes, width * height of them, for row loops that read; the second
  // form writes past any history, for stores that no step records.
  const uint8_t* data() const;
  uint8_t* data();
  // The bytes of `row` from its start, for writing its columns first ... last.
  uint8_t* writable(uint32_t row, uint32_t first, uint32_t last);
  // The bytes from the start of row `first`, for writing `count` whole rows.
  uint8_t* writablerows(uint32_t first, uint32_t count);

 private:
  Buffer(unsigned long w, unsigned long h, DiskBuffer* bytes);
};
