// The README and the manual page against the program's own tables: the menu
// items, the menu letters, the keys, the messages, the sizes and the
// version they name are the ones the program has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/menus.h"
#include "app/tooltable.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/buffer.h"
#include "widgets/menu.h"

namespace {

namespace fs = std::filesystem;

std::string readtext(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string& readme() {
  static const std::string text = readtext(fs::path(PIXRA_SOURCE_DIR) / "README.md");
  return text;
}

// The manual page with its escapes for the minus sign and the quotes undone.
const std::string& manual() {
  static const std::string text = [] {
    std::string t = readtext(fs::path(PIXRA_SOURCE_DIR) / "data" / "pixra.6");
    t = std::regex_replace(t, std::regex(R"(\\-)"), "-");
    t = std::regex_replace(t, std::regex(R"(\\\(lq)"), "\"");
    return std::regex_replace(t, std::regex(R"(\\\(rq)"), "\"");
  }();
  return text;
}

// The part of `text` from the line `from` to the next line that begins with
// one of `ends`.
std::string section(const std::string& text, const std::string& from,
                    const std::vector<std::string>& ends) {
  const size_t start = text.find("\n" + from + "\n");
  if (start == std::string::npos) return "";
  size_t end = std::string::npos;
  for (const std::string& e : ends) end = std::min(end, text.find("\n" + e, start + 1));
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The cells of a Markdown table row, without the outer bars.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  size_t at = 1;
  while (at < row.size()) {
    const size_t bar = row.find('|', at);
    if (bar == std::string::npos) break;
    out.push_back(trim(row.substr(at, bar - at)));
    at = bar + 1;
  }
  return out;
}

// The names a manual entry's tag line (the line after .TP) gives in bold:
// `.BR Alt+H ", " F1` names Alt+H and F1.
std::vector<std::string> tagnames(const std::string& tag) {
  std::vector<std::string> out;
  if (tag.rfind(".B ", 0) != 0 && tag.rfind(".BR ", 0) != 0) return out;
  std::string rest = tag.substr(tag.find(' ') + 1);
  std::string name;
  for (const char c : rest + ",") {
    if (c == '"' || c == ',') {
      if (!trim(name).empty()) out.push_back(trim(name));
      name.clear();
    } else {
      name += c;
    }
  }
  return out;
}

// The bold tag names of every entry of a manual section.
std::vector<std::string> entries(const std::string& part) {
  std::vector<std::string> out;
  const std::vector<std::string> all = lines(part);
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] != ".TP") continue;
    for (const std::string& n : tagnames(all[i + 1])) out.push_back(n);
  }
  return out;
}

std::vector<std::string> itemsof(const MenuTitle& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.count; ++i) out.emplace_back(m.items[i].text);
  return out;
}

const char* const MENU_NAMES[MENU_COUNT] = {"FILE", "EDIT", "IMAGE", "HELP"};

TEST(Documents, TheMenusAreTheProgramsInTheReadmeAndTheManualPage) {
  std::map<std::string, std::vector<std::string>> table;
  std::string menu;
  for (const std::string& row : lines(readme())) {
    const std::vector<std::string> c = cells(row);
    if (c.size() != 3 || row.rfind("| ", 0) != 0) continue;
    if (!c[0].empty()) menu = c[0];
    if (menu == "Menu" || c[1].find('-') != std::string::npos) continue;
    if (std::find(std::begin(MENU_NAMES), std::end(MENU_NAMES), menu) != std::end(MENU_NAMES))
      table[menu].push_back(c[1]);
  }
  for (int m = 0; m < MENU_COUNT; ++m) {
    SCOPED_TRACE(MENU_NAMES[m]);
    EXPECT_EQ(table[MENU_NAMES[m]], itemsof(MENUS[m])) << "the README's table of menus";
    const std::string part = section(manual(), std::string(".SS ") + MENU_NAMES[m], {".SS", ".SH"});
    EXPECT_EQ(entries(part), itemsof(MENUS[m])) << "the manual page's MENUS";
  }
}

// The item a key chooses in the real FILE menu.
int chosenby(int key) {
  HeadlessBackend backend;
  startplatform(&backend);
  initmouse();
  backend.key(key);
  const MenuTitle& m = MENUS[MENU_FILE];
  Menu menu(1, 22, m.count, m.texts, m.letters);
  return menu.domodal(2, -1, -1);
}

TEST(Documents, TheMenuLettersNamedChooseTheItemsNamed) {
  std::vector<std::pair<char, std::string>> named;
  const std::regex readmeletter("`(.)` is ([A-Z]+( [A-Z]+)*)");
  const std::string keys = section(readme(), "### Keys", {"###", "## "});
  for (std::sregex_iterator i(keys.begin(), keys.end(), readmeletter), end; i != end; ++i)
    named.emplace_back((*i)[1].str()[0], (*i)[2].str());
  const std::regex manualletter(R"re(\.B (.)\nruns\n\.BR? "?([A-Z]+( [A-Z]+)*)"?)re");
  const std::string menus = section(manual(), ".SS Menus", {".SS", ".SH"});
  for (std::sregex_iterator i(menus.begin(), menus.end(), manualletter), end; i != end; ++i)
    named.emplace_back((*i)[1].str()[0], (*i)[2].str());
  ASSERT_GE(named.size(), 6u);
  const std::vector<std::string> items = itemsof(MENUS[MENU_FILE]);
  for (const auto& [letter, item] : named) {
    const int chosen = chosenby(letter);
    ASSERT_GE(chosen, 1) << letter << " chooses nothing";
    EXPECT_EQ(items[chosen - 1], item) << letter;
  }
}

// Every key the documents name, and what the program knows it by: a code of
// the keyboard's table, a character, or (-1) a key or wheel the window
// itself takes.
const std::map<std::string, int> KEYS = {
    {"Alt+F", KEY_ALT_F},
    {"Alt+E", KEY_ALT_E},
    {"Alt+I", KEY_ALT_I},
    {"Alt+H", KEY_ALT_H},
    {"F1", KEY_F1},
    {"F2", KEY_F2},
    {"F3", KEY_F3},
    {"F4", KEY_F4},
    {"Ctrl+Z", KEY_CTRL_Z},
    {"Ctrl+Y", KEY_CTRL_Y},
    {"Ctrl+C", KEY_CTRL_C},
    {"Ctrl+V", KEY_CTRL_V},
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"PageUp", KEY_PAGEUP},
    {"PageDown", KEY_PAGEDOWN},
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESCAPE},
    {"Backspace", KEY_BACKSPACE},
    {"+", '+'},
    {"=", '='},
    {"-", '-'},
    {"g", 'g'},
    {"e", 'e'},
    {"0", '0'},
    {"1", '1'},
    {"p", 'p'},
    {"P", 'P'},
    {"F11", -1},
    {"Space", -1},
    {"Wheel", -1},
    {"Shift+Wheel", -1},
    {"sideways wheel", -1},
    {"Ctrl+Wheel", -1},
};

// The keys of the README's table of keys, each cell split at its commas and
// "or"; "a letter" stands for any.
std::set<std::string> readmekeys() {
  std::set<std::string> out;
  const std::string keys = section(readme(), "### Keys", {"###", "## "});
  for (const std::string& row : lines(keys)) {
    const std::vector<std::string> c = cells(row);
    if (c.size() != 3 || c[1] == "Key" || c[1].find("---") != std::string::npos) continue;
    const std::string cell = std::regex_replace(c[1], std::regex("`| or "), ",");
    std::string name;
    for (const char ch : cell + ",") {
      if (ch == ',') {
        if (!trim(name).empty() && trim(name) != "a letter") out.insert(trim(name));
        name.clear();
      } else {
        name += ch;
      }
    }
  }
  return out;
}

TEST(Documents, EveryKeyNamedIsOneTheProgramHasAndTheReadmeNamesThemAll) {
  const std::set<std::string> inreadme = readmekeys();
  for (const std::string& k : inreadme) EXPECT_TRUE(KEYS.count(k)) << "README: " << k;
  std::set<std::string> inmanual;
  for (const std::string& k : entries(section(manual(), ".SH KEYS", {".SH"}))) inmanual.insert(k);
  for (const std::string& k : inmanual) EXPECT_TRUE(KEYS.count(k)) << "manual page: " << k;
  for (const auto& [name, code] : KEYS) {
    if (code >= 0) {
      EXPECT_TRUE(inmanual.count(name)) << "the manual page leaves out " << name;
    }
  }
  for (const char* k : {"Alt+F", "F1", "Ctrl+Z", "F11", "g", "Enter", "Esc", "PageUp", "End"})
    EXPECT_TRUE(inreadme.count(k)) << "the README leaves out " << k;
}

// The program's own texts: every string literal of its sources, each with its
// printf numbers as a place for any number.
std::vector<std::regex> programtexts() {
  std::vector<std::regex> out;
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  for (const auto& f : fs::recursive_directory_iterator(fs::path(PIXRA_SOURCE_DIR) / "src")) {
    if (!f.is_regular_file()) continue;
    const std::string code = readtext(f.path());
    for (std::sregex_iterator i(code.begin(), code.end(), literal), end; i != end; ++i) {
      const std::string quoted = std::regex_replace((*i)[1].str(), special, "\\$&");
      out.emplace_back(std::regex_replace(quoted, std::regex("%0?[0-9]*d"), "[0-9]+"));
    }
  }
  return out;
}

// A message is a quoted text in capitals, such as "!!FILE NOT SAVED!!": one of
// the program's texts, or two of them joined by a space, as "UNDO" and a
// step's name make "UNDO FILL". The manual page's section names are none.
TEST(Documents, EveryMessageNamedIsOneTheProgramWrites) {
  const std::vector<std::regex> texts = programtexts();
  const auto istext = [&](const std::string& m) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::regex& t) { return std::regex_match(m, t); });
  };
  const auto written = [&](const std::string& m) {
    if (istext(m)) return true;
    for (size_t space = m.find(' '); space != std::string::npos; space = m.find(' ', space + 1)) {
      if (istext(m.substr(0, space)) && istext(m.substr(space + 1))) return true;
    }
    return false;
  };
  std::set<std::string> sections;
  for (const std::string& line : lines(manual())) {
    if (line.rfind(".SH ", 0) == 0) sections.insert(trim(line.substr(4)));
  }
  const std::regex message(R"re("([A-Z!][A-Z0-9 !?:/.,-]*[A-Z!?])")re");
  int checked = 0;
  for (const std::string* doc : {&readme(), &manual()}) {
    for (std::sregex_iterator i(doc->begin(), doc->end(), message), end; i != end; ++i) {
      const std::string m = (*i)[1].str();
      if (doc == &manual() && sections.count(m)) continue;
      EXPECT_TRUE(written(m)) << (doc == &readme() ? "README: " : "manual page: ") << m;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

TEST(Documents, TheSizesNamedAreTheProgramsOwn) {
  EXPECT_NE(readme().find(std::to_string(SCREEN_WIDTH) + " x " + std::to_string(SCREEN_HEIGHT)),
            std::string::npos);
  EXPECT_NE(manual().find(std::to_string(SCREEN_WIDTH) + " \\(mu " + std::to_string(SCREEN_HEIGHT)),
            std::string::npos);
  for (const std::string* doc : {&readme(), &manual()}) {
    EXPECT_NE(doc->find("up to 65,535 pixels a side"), std::string::npos);
    EXPECT_NE(doc->find("sixteen tools"), std::string::npos);
  }
  EXPECT_EQ(BUFFER_MAX_SIDE, 65535u);
  EXPECT_EQ(TOOL_COUNT, 16);
  // Text sizes 0 to 10, size 0 drawn as size 1, as the text style takes them.
  EXPECT_NE(readme().find("sizes 0 to 10, size 0 drawn as size 1"), std::string::npos);
  EXPECT_NE(manual().find("up to size 10"), std::string::npos);
  EXPECT_NE(manual().find("down to size 0, which draws as size 1"), std::string::npos);
  HeadlessBackend backend;
  startplatform(&backend);
  const auto height = [](int size) {
    settextstyle(0, 0, size);
    const int h = textheight("A");
    settextstyle(0, 0, 1);
    return h;
  };
  EXPECT_EQ(height(0), height(1));
  EXPECT_EQ(height(10), 10 * height(1));
  EXPECT_EQ(height(11), height(10));
}

// The options the manual page gives are the ones --help gives.
TEST(Documents, TheOptionsOfTheManualPageAreThoseOfTheHelp) {
  const std::vector<std::string> options = entries(section(manual(), ".SH OPTIONS", {".SH"}));
  ASSERT_EQ(options.size(), 5u);
  std::FILE* out = std::tmpfile();
  std::string picture;
  const char* argv[] = {"pixra", "--help"};
  ASSERT_EQ(readcommandline(2, argv, out, out, picture), 0);
  std::rewind(out);
  std::string help;
  for (int c; (c = std::fgetc(out)) != EOF;) help += static_cast<char>(c);
  std::fclose(out);
  for (const std::string& o : options) EXPECT_NE(help.find("  " + o + " "), std::string::npos) << o;
}

// The changelog's newest entry and the metainfo's release are this version.
TEST(Documents, TheChangelogAndTheMetainfoNameThisVersion) {
  const std::string changelog = readtext(fs::path(PIXRA_SOURCE_DIR) / "data" / "changelog");
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')),
            "pixra (" PIXRA_TEST_VERSION ") unstable; urgency=medium");
  const std::string metainfo =
      readtext(fs::path(PIXRA_SOURCE_DIR) / "data" / "invalid.brightloom.pixra.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" PIXRA_TEST_VERSION "\""), std::string::npos);
  EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos);
}

}  // namespace
