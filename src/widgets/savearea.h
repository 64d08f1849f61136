#pragma once

// A block of memory for getimage and putimage, released with its owner.
// Menus and boxes save the screen they cover in one; running out of memory
// for it is fatal: "ERROR:MEMORY" and exit status 1.
class SaveArea {
 public:
  explicit SaveArea(unsigned size);
  ~SaveArea();
  SaveArea(const SaveArea&) = delete;
  SaveArea& operator=(const SaveArea&) = delete;

  void* data() const { return bytes_; }

 private:
  unsigned char* bytes_;
};
