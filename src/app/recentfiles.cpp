#include "app/recentfiles.h"

#include <glib.h>

#include <memory>

#include "platform/statedirectory.h"

namespace {

constexpr const char* LIST_NAME = "recently-used.xbel";
constexpr const char* APPLICATION = "Pixra";
constexpr const char* COMMAND = "pixra %f";

template <typename T, void (*release)(T*)>
struct Releaser {
  void operator()(T* p) const { release(p); }
};
void freechars(gchar* p) {
  g_free(p);
}
using Chars = std::unique_ptr<gchar, Releaser<gchar, freechars>>;
using Bookmarks = std::unique_ptr<GBookmarkFile, Releaser<GBookmarkFile, g_bookmark_file_free>>;

// The user's data directory, looked up at every call rather than through
// GLib, which keeps the first answer for the whole run.
std::string datadirectory() {
  return xdgdirectory("XDG_DATA_HOME", ".local/share");
}

// BMP for every name that no other format claims, as a save goes.
const char* mimetype(const std::string& path) {
  const Chars lower(g_ascii_strdown(path.c_str(), -1));
  return g_str_has_suffix(lower.get(), ".png") ? "image/png" : "image/bmp";
}

}  // namespace

void addrecentfile(const std::string& path) {
  const std::string directory = datadirectory();
  if (path.empty() || directory.empty()) return;
  const Chars absolute(g_canonicalize_filename(path.c_str(), nullptr));
  const Chars uri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
  if (uri == nullptr) return;
  const std::string list = directory + "/" + LIST_NAME;
  const Bookmarks bookmarks(g_bookmark_file_new());
  GError* error = nullptr;
  if (!g_bookmark_file_load_from_file(bookmarks.get(), list.c_str(), &error)) {
    // A list not there yet, or left empty, is begun.
    const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT) ||
                         g_error_matches(error, G_MARKUP_ERROR, G_MARKUP_ERROR_EMPTY);
    g_error_free(error);
    if (!missing) return;
  }
  g_bookmark_file_set_mime_type(bookmarks.get(), uri.get(), mimetype(path));
  // Adding the application also sets the item's times and counts the use.
  g_bookmark_file_add_application(bookmarks.get(), uri.get(), APPLICATION, COMMAND);
  gsize length = 0;
  const Chars data(g_bookmark_file_to_data(bookmarks.get(), &length, nullptr));
  if (data == nullptr || g_mkdir_with_parents(directory.c_str(), 0700) != 0) return;
  // The list tells where the user's files are: it is the user's alone, and
  // replaced whole, so a reader never sees half of it.
  g_file_set_contents_full(list.c_str(), data.get(), static_cast<gssize>(length),
                           G_FILE_SET_CONTENTS_CONSISTENT, 0600, nullptr);
}
