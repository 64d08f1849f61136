// The layering of the developer notes against the code: every folder of src/
// is a row of the table in HACKING.md, and every #include of a source file
// names a header of its own layer or of a layer below it, as the table's
// "May use" column says, the layers used by those included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = fs::path(PIXRA_SOURCE_DIR);

struct Layer {
  std::string name;
  std::vector<std::string> uses;  // as the table words them
};

// The rows of the table that begins with "| Layer | May use |".
std::vector<Layer> table() {
  std::ifstream in(SOURCE / "HACKING.md");
  std::vector<Layer> rows;
  bool inside = false;
  const std::regex row(R"(^\| `([a-z0-9_]+)` \| ([^|]*) \|)");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| Layer | May use |", 0) == 0) {
      inside = true;
      continue;
    }
    if (!inside || line.rfind("|---", 0) == 0) continue;
    std::smatch m;
    if (!std::regex_search(line, m, row)) break;
    Layer layer{m[1], {}};
    std::stringstream uses(m[2].str());
    for (std::string use; std::getline(uses, use, ',');) {
      use = std::regex_replace(use, std::regex(R"(^\s+|\s+$)"), "");
      if (use != "—" && !use.empty()) layer.uses.push_back(use);
    }
    rows.push_back(layer);
  }
  return rows;
}

// Each layer's own name and every layer below it that it may use: those the
// row names, "everything above" for every row before it, "the formats" for
// every layer that uses `format`, and all that those may use in turn.
std::map<std::string, std::set<std::string>> allowed(const std::vector<Layer>& rows) {
  std::map<std::string, std::set<std::string>> direct;
  for (size_t i = 0; i < rows.size(); i++) {
    std::set<std::string>& uses = direct[rows[i].name];
    for (const std::string& use : rows[i].uses) {
      if (use == "everything above") {
        for (size_t j = 0; j < i; j++) uses.insert(rows[j].name);
      } else if (use == "the formats") {
        for (size_t j = 0; j < i; j++) {
          for (const std::string& below : rows[j].uses) {
            if (below == "format") uses.insert(rows[j].name);
          }
        }
        uses.insert("format");
      } else {
        uses.insert(use);
      }
    }
  }
  std::map<std::string, std::set<std::string>> closed;
  for (const Layer& layer : rows) {
    std::set<std::string> reach{layer.name};
    std::vector<std::string> todo(direct[layer.name].begin(), direct[layer.name].end());
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (!reach.insert(next).second) continue;
      todo.insert(todo.end(), direct[next].begin(), direct[next].end());
    }
    closed[layer.name] = reach;
  }
  return closed;
}

std::set<std::string> folders() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(SOURCE / "src")) {
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(Layers, EveryFolderOfTheSourceIsARowOfTheTable) {
  const std::vector<Layer> rows = table();
  ASSERT_FALSE(rows.empty()) << "no layer table in HACKING.md";
  std::set<std::string> named;
  for (const Layer& layer : rows) named.insert(layer.name);
  for (const std::string& folder : folders()) EXPECT_EQ(named.count(folder), 1u) << folder;
  const auto uses = allowed(rows);
  for (const Layer& layer : rows) {
    EXPECT_EQ(folders().count(layer.name), 1u) << "no folder src/" << layer.name;
    for (const std::string& use : uses.at(layer.name)) {
      EXPECT_EQ(named.count(use), 1u) << layer.name << " uses " << use << ", no layer";
    }
  }
}

// A file includes headers of its own layer and of the layers it may use;
// only the window backend includes SDL.
TEST(Layers, EveryIncludeFollowsTheTable) {
  const auto uses = allowed(table());
  const std::set<std::string> layers = folders();
  const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE / "src")) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    const std::string layer = path.parent_path().filename().string();
    ASSERT_EQ(uses.count(layer), 1u) << path;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      number++;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string header = m[1];
      const std::string where = path.lexically_relative(SOURCE).string() + ":" +
                                std::to_string(number) + " includes " + header;
      if (header.rfind("SDL", 0) == 0) {
        EXPECT_EQ(layer, "sdl") << where;
      }
      const size_t slash = header.find('/');
      if (slash == std::string::npos || layers.count(header.substr(0, slash)) == 0) continue;
      EXPECT_EQ(uses.at(layer).count(header.substr(0, slash)), 1u) << where;
      checked++;
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
