#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "store/buffer.h"

// The picture the user edits: its pixels (the store), their width and
// height, its colours, its name, whether it changed since it was last saved
// or opened, and where its store lives on disk. The size is the store's and
// follows it: a store put in place by replace brings its own.
class Document {
 public:
  // A white picture of w x h; a store that cannot be had ends the program
  // (see Buffer).
  Document(uint32_t w, uint32_t h);

  // The pixels, never null.
  Buffer* store() const { return store_.get(); }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // Puts `store` in place of the picture's, its size with it; the old store
  // is destroyed, so that a step being recorded takes it over.
  void replace(std::unique_ptr<Buffer> store);
  // Lets `change` exchange the store for another through the reference it
  // is given (undo and redo hand stores back and forth, SWAP trades it for
  // the selection); the size follows the store it leaves there.
  template <typename Change>
  void exchange(const Change& change) {
    change(store_);
    follow();
  }

  // The colours of the pixel values 0-15, 0xRRGGBB.
  const Palette& palette() const { return palette_; }
  // The colours of the values as the file opened holds them, while the
  // picture keeps the colours read from it: SAVE writes them back, so that a
  // file whose colours the program reads as its own VGA ones keeps its
  // entries. Empty for a new picture and once the colours are set again.
  const std::optional<Palette>& fileentries() const { return fileentries_; }
  void setpalette(const Palette& colors, const std::optional<Palette>& entries = {}) {
    palette_ = colors;
    fileentries_ = entries;
  }

  // The file name as the user gave it (or "noname.bmp").
  const std::string& name() const { return name_; }
  void setname(const std::string& name) { name_ = name; }

  // Whether the picture changed since it was last saved or opened.
  bool changed() const { return changed_; }
  void setchanged(bool changed) { changed_ = changed; }

  // The absolute path of the swap file that holds the store, made in the
  // current directory; empty when the store is kept in memory.
  std::string storepath() const;

 private:
  // Takes the size of the store in place: the one place that sets it.
  void follow();

  std::unique_ptr<Buffer> store_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  Palette palette_ = VGA_PALETTE;
  std::optional<Palette> fileentries_;
  std::string name_;
  bool changed_ = false;
};
