/*
 * Holds the picture's store and copies its size through follow() whenever one is put in place.
 */
#include "canvas/document.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "store/diskbuffer.h"

Document::Document(uint32_t w, uint32_t h) : store_(std::make_unique<Buffer>(w, h)) {
  follow();
}

// `store` must not be null: follow() reads through it at once.
void Document::replace(std::unique_ptr<Buffer> store) {
  store_ = std::move(store);
  follow();
}

void Document::follow() {
  width_ = store_->width;
  height_ = store_->height;
}

std::string Document::storepath() const {
  const char* name = store_->diskbuffer->diskbuf;
  if (name[0] == '\0') return {};
  std::error_code failed;
  const std::filesystem::path path = std::filesystem::absolute(name, failed);
  // If resolving fails, the name is returned as stored.
  return failed ? std::string(name) : path.string();
}
