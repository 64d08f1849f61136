// Every picture opened or saved is added to the desktop's list of recently
// used files; a failed open or save is not, and the list's other items stay.

#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apptest.h"

namespace {

namespace fs = std::filesystem;

// The permission bits of the file at `path`.
unsigned modeof(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777U;
}

class RecentFiles : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    datahome = dir.path() + "/data";
    setenv("XDG_DATA_HOME", datahome.c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  std::string list() const { return datahome + "/recently-used.xbel"; }
  std::string uri(const std::string& name) const { return "file://" + dir.path() + "/" + name; }

  // The list's item for `name`: its type and the command of Pixra's use;
  // empty when the list or the item is not there.
  struct Item {
    std::string mime;
    std::string command;
  };
  Item item(const std::string& name) const {
    Item found;
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    if (g_bookmark_file_load_from_file(bookmarks, list().c_str(), nullptr) &&
        g_bookmark_file_has_item(bookmarks, uri(name).c_str())) {
      gchar* mime = g_bookmark_file_get_mime_type(bookmarks, uri(name).c_str(), nullptr);
      gchar* exec = nullptr;
      g_bookmark_file_get_application_info(bookmarks, uri(name).c_str(), "Pixra", &exec, nullptr,
                                           nullptr, nullptr);
      found = {mime != nullptr ? mime : "", exec != nullptr ? exec : ""};
      g_free(mime);
      g_free(exec);
    }
    g_bookmark_file_free(bookmarks);
    return found;
  }

  std::string datahome;
};

TEST_F(RecentFiles, OpenedAndSavedPicturesAreListed) {
  writepicture("a.bmp", 4, 4, [](int x, int) { return x; });
  open("a.bmp");
  saveas("b.bmp");
  saveas("c.PNG");
  backend.check([&] {
    EXPECT_EQ(item("a.bmp").mime, "image/bmp");
    EXPECT_EQ(item("a.bmp").command, "pixra " + dir.path() + "/a.bmp");
    EXPECT_EQ(item("b.bmp").mime, "image/bmp");
    EXPECT_EQ(item("c.PNG").mime, "image/png");
  });
  quit();
  run();
  EXPECT_EQ(modeof(list()), 0600U);
}

// A file not found and a name no reader takes are no pictures opened.
TEST_F(RecentFiles, FailedOpensAreNotListed) {
  writefile("text.txt", "no picture");
  open("missing.bmp").key(KEY_ENTER);
  open("text.txt").key(KEY_ENTER);
  quit();
  run();
  EXPECT_EQ(item("missing.bmp").mime, "");
  EXPECT_EQ(item("text.txt").mime, "");
}

// The items other programs put in the list stay; a list that cannot be read
// is left exactly as it was rather than written over.
TEST_F(RecentFiles, OtherItemsStayAndAnUnreadableListIsKept) {
  struct Case {
    const char* before;
    bool written;
  };
  const Case cases[] = {
      {"", true},
      {"<?xml version=\"1.0\"?>\n"
       "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
       "desktop-bookmarks\" xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">"
       "<bookmark href=\"file:///other.txt\" added=\"2020-01-01T00:00:00Z\" "
       "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\"><info>"
       "<metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
       "<bookmark:applications><bookmark:application name=\"Editor\" exec=\"editor %u\" "
       "modified=\"2020-01-01T00:00:00Z\" count=\"1\"/></bookmark:applications>"
       "</metadata></info></bookmark></xbel>",
       true},
      {"<xbel version=\"1.0\"><bookmark", false},
  };
  writepicture("a.bmp", 4, 4, [](int x, int) { return x; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    fs::create_directories(datahome);
    writefile(list(), c.before);
    startplatform(&backend);
    backend.key(' ');
    open("a.bmp");
    quit();
    run();
    EXPECT_EQ(item("a.bmp").mime, c.written ? "image/bmp" : "");
    if (!c.written) {
      EXPECT_EQ(contents(list()), c.before);
    }
    if (std::string(c.before).find("other.txt") != std::string::npos) {
      EXPECT_NE(contents(list()).find("file:///other.txt"), std::string::npos);
    }
  }
}

}  // namespace
