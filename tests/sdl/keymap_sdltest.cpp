/*
 * Checks how key and text events become the codes a DOS program reads, and how Unicode characters
 * map to code page 437. The translator tests call keydown, text and keyup in the order a keyboard
 * would cause them, then drain the platform's key queue and compare the codes. The order matters:
 * a key pressed with Ctrl or Alt decides what becomes of the text after it, until that key is let
 * go or another is pressed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "sdl/cp437.h"
#include "sdl/keymap.h"

namespace {

// Drains the queue completely, so a second call returns only codes queued since the first, and an
// empty result proves that nothing was queued.
std::vector<int> takenkeys() {
  std::vector<int> codes;
  int code = 0;
  while (takekey(code)) codes.push_back(code);
  return codes;
}

// The scancode stays zero, which is SDL_SCANCODE_UNKNOWN, so these keys are judged by sym and mod
// alone. Tests that depend on the key's position use placedkey.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  return key;
}

class KeyTranslatorTest : public ::testing::Test {
 protected:
  // The key queue lives outside the fixture, so a new translator alone would not give a test a
  // fresh start.
  void SetUp() override { resetinput(); }
  KeyTranslator keys;
};

TEST(Cp437Test, MapsAsciiAndTheHighHalf) {
  EXPECT_EQ(cp437fromunicode('a'), 97);
  EXPECT_EQ(cp437fromunicode(' '), 32);
  EXPECT_EQ(cp437fromunicode('~'), 126);
  EXPECT_EQ(cp437fromunicode(0x00C7), 128);  // C cedilla
  EXPECT_EQ(cp437fromunicode(0x00E9), 130);  // e acute
  EXPECT_EQ(cp437fromunicode(0x00A3), 156);  // pound sign
  EXPECT_EQ(cp437fromunicode(0x00DF), 225);  // sharp s
  EXPECT_EQ(cp437fromunicode(0x2229), 239);  // intersection
  EXPECT_EQ(cp437fromunicode(0x00A0), 255);  // no-break space
}

TEST(Cp437Test, DropsControlsAndCharactersOutsideTheCodePage) {
  EXPECT_EQ(cp437fromunicode(0), -1);
  EXPECT_EQ(cp437fromunicode('\r'), -1);
  // Code page 437 has a glyph at byte 127, but Unicode 127 is the delete control, so it is dropped
  // and not passed through.
  EXPECT_EQ(cp437fromunicode(127), -1);
  EXPECT_EQ(cp437fromunicode(0x20AC), -1);  // euro sign
  EXPECT_EQ(cp437fromunicode(0x1F600), -1);
}

TEST(Cp437Test, DecodesUtf8AndRejectsMalformedSequences) {
  size_t length = 0;
  EXPECT_EQ(decodeutf8("A", length), 0x41u);
  EXPECT_EQ(length, 1u);
  // The lead byte gives 3 and the next one 0x29, so 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(decodeutf8("\xC3\xA9", length), 0xE9u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(decodeutf8("\xE2\x82\xAC", length), 0x20ACu);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(decodeutf8("\xF0\x9F\x98\x80", length), 0x1F600u);
  EXPECT_EQ(length, 4u);
  // A failure still reports a length of 1, enough to step over the bad byte; only the end of the
  // string reports 0.
  EXPECT_EQ(decodeutf8("\xC3", length), 0xFFFFFFFFu);  // cut short
  EXPECT_EQ(length, 1u);
  // The bits add up to 0x41, but a character that fits in one byte must not be accepted in two.
  EXPECT_EQ(decodeutf8("\xC1\x81", length), 0xFFFFFFFFu);  // overlong 'A'
  EXPECT_EQ(decodeutf8("\x80", length), 0xFFFFFFFFu);      // stray continuation
  EXPECT_EQ(decodeutf8("", length), 0xFFFFFFFFu);
  EXPECT_EQ(length, 0u);
}

TEST_F(KeyTranslatorTest, TextGivesCharacterCodes) {
  keys.text("a");
  keys.text("Z!");
  keys.text("\xC3\xA9\xE2\x82\xAC\xC3");  // e acute, a euro sign, a cut-off sequence
  // The euro sign and the cut-off sequence leave no placeholder, and they do not cost the valid
  // character before them.
  EXPECT_EQ(takenkeys(), (std::vector<int>{97, 90, 33, 130}));
}

TEST_F(KeyTranslatorTest, ControlKeysGiveTheirCodes) {
  keys.keydown(keysym(SDLK_RETURN));
  keys.keydown(keysym(SDLK_KP_ENTER));
  keys.keydown(keysym(SDLK_ESCAPE));
  keys.keydown(keysym(SDLK_BACKSPACE));
  keys.keydown(keysym(SDLK_TAB));
  EXPECT_EQ(takenkeys(), (std::vector<int>{13, 13, 27, 8, 9}));
}

TEST_F(KeyTranslatorTest, ExtendedKeysGiveZeroThenTheScanCode) {
  const struct {
    SDL_Keycode sym;
    int scan;
  } cases[] = {{SDLK_F1, 59},     {SDLK_F10, 68},      {SDLK_HOME, 71},   {SDLK_UP, 72},
               {SDLK_PAGEUP, 73}, {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_END, 79},
               {SDLK_DOWN, 80},   {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83}};
  for (const auto& c : cases) {
    keys.keydown(keysym(c.sym));
    // Draining for each key ties a failure to the key named in the message.
    EXPECT_EQ(takenkeys(), (std::vector<int>{0, c.scan})) << SDL_GetKeyName(c.sym);
  }
}

TEST_F(KeyTranslatorTest, KeypadIsTheCursorKeysOnlyWithoutNumLock) {
  keys.keydown(keysym(SDLK_KP_8));
  keys.keydown(keysym(SDLK_KP_PERIOD));
  EXPECT_EQ(takenkeys(), (std::vector<int>{0, 72, 0, 83}));
  // With Num Lock on, the keydown queues nothing, because the digit arrives as text.
  keys.keydown(keysym(SDLK_KP_8, KMOD_NUM));
  EXPECT_TRUE(takenkeys().empty());
}

TEST_F(KeyTranslatorTest, AltLetterGivesTheLetterScanCodeAndNoText) {
  keys.keydown(keysym(SDLK_f, KMOD_LALT));
  keys.text("f");
  keys.keyup();
  keys.keydown(keysym(SDLK_q, KMOD_LALT | KMOD_LSHIFT));
  keys.text("Q");
  // No keyup came after Q, so this also shows that a new keydown replaces the Alt key still
  // pending.
  keys.keydown(keysym(SDLK_m, KMOD_LALT));
  EXPECT_EQ(takenkeys(), (std::vector<int>{0, 33, 0, 16, 0, 50}));
  // The codes run along the rows of a US keyboard: Q to P is 16 to 25, A to L is 30 to 38, Z to M
  // is 44 to 50. Zero means that the key is not a letter.
  EXPECT_EQ(letterscancode(SDLK_a), 30);
  EXPECT_EQ(letterscancode(SDLK_p), 25);
  EXPECT_EQ(letterscancode(SDLK_l), 38);
  EXPECT_EQ(letterscancode(SDLK_z), 44);
  EXPECT_EQ(letterscancode(SDLK_1), 0);
}

// Sets the letter and the physical position apart, which is how a layout other than US appears to
// the translator.
SDL_Keysym placedkey(SDL_Keycode sym, SDL_Scancode place, Uint16 mod) {
  SDL_Keysym key = keysym(sym, mod);
  key.scancode = place;
  return key;
}

TEST_F(KeyTranslatorTest, AltLetterFollowsTheLetterTheLayoutGivesTheKey) {
  keys.keydown(placedkey(SDLK_a, SDL_SCANCODE_Q, KMOD_LALT));   // French: A where US has Q
  keys.keydown(placedkey(SDLK_z, SDL_SCANCODE_Y, KMOD_LALT));   // German: Z where US has Y
  keys.keydown(placedkey(SDLK_f, SDL_SCANCODE_Y, KMOD_LALT));   // Dvorak: F where US has Y
  keys.keydown(placedkey(SDLK_r, SDL_SCANCODE_O, KMOD_LCTRL));  // Dvorak: R where US has O
  EXPECT_EQ(takenkeys(), (std::vector<int>{0, 30, 0, 44, 0, 33, 18}));
}

TEST_F(KeyTranslatorTest, OnLayoutsOfOtherScriptsTheLatinLetterOfTheKeysPlaceCounts) {
  keys.keydown(placedkey(0x0430, SDL_SCANCODE_F, KMOD_LALT));   // Cyrillic a
  keys.keydown(placedkey(0x03B5, SDL_SCANCODE_E, KMOD_LALT));   // Greek epsilon
  keys.keydown(placedkey(0x043A, SDL_SCANCODE_R, KMOD_LCTRL));  // Cyrillic ka
  // The two 18s differ: the first follows a zero and is the scan code of E, the second stands
  // alone and is Ctrl+R.
  EXPECT_EQ(takenkeys(), (std::vector<int>{0, 33, 0, 18, 18}));
  keys.keydown(placedkey(0x0436, SDL_SCANCODE_SEMICOLON, KMOD_LALT));  // Cyrillic zhe
  keys.keydown(placedkey(0x00F6, SDL_SCANCODE_SEMICOLON, KMOD_LALT));  // German o umlaut
  // The position is that of C, yet it is not used: falling back to the position is for letters of
  // other scripts.
  keys.keydown(placedkey(0x00E7, SDL_SCANCODE_C, KMOD_LALT));          // a Latin letter of its own
  EXPECT_TRUE(takenkeys().empty());
}

TEST_F(KeyTranslatorTest, CtrlLetterGivesItsControlCodeAndNoText) {
  keys.keydown(keysym(SDLK_r, KMOD_LCTRL));
  keys.text("r");
  keys.keydown(keysym(SDLK_a, KMOD_RCTRL));
  keys.keydown(keysym(SDLK_z, KMOD_LCTRL));
  // The code is the letter's place in the alphabet, so R gives 18, A gives 1 and Z gives 26.
  EXPECT_EQ(takenkeys(), (std::vector<int>{18, 1, 26}));
}

TEST_F(KeyTranslatorTest, OnlyTheTextOfTheModifiedKeyIsDropped) {
  keys.keydown(keysym(SDLK_r, KMOD_LCTRL));
  keys.keyup();
  keys.text("x");
  keys.keydown(keysym(SDLK_f, KMOD_LALT));
  // This keydown ends the dropping that Alt+F began, although F was never let go.
  keys.keydown(keysym(SDLK_b));
  keys.text("b");
  EXPECT_EQ(takenkeys(), (std::vector<int>{18, 120, 0, 33, 98}));
}

// The text of a letter typed with the right Alt key tells whether the layout
// makes that key AltGr (another character) or leaves it Alt (the letter).
TEST_F(KeyTranslatorTest, RightAltIsAltWhereTheLayoutGivesItNoCharacters) {
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    const char* text;
    std::vector<int> codes;
  } cases[] = {
      {SDLK_f, KMOD_RALT, "f", {0, 33}},                // US: Alt+F
      {SDLK_f, KMOD_RALT | KMOD_LSHIFT, "F", {0, 33}},  // with Shift
      {0x0430, KMOD_RALT, "\xD0\xB0", {0, 33}},         // Cyrillic a, on the F key
      {SDLK_q, KMOD_RALT, "@", {64}},                   // German AltGr+Q
      {SDLK_e, KMOD_RALT, "\xE2\x82\xAC", {}},          // AltGr+E, the euro sign, not in CP437
      {SDLK_e, KMOD_RALT, "ee", {101, 101}},            // more than the letter is typed
      {SDLK_f, KMOD_RALT, nullptr, {}},                 // no text: nothing
  };
  for (const auto& c : cases) {
    // Every case sits on the F key, but the position decides only the Cyrillic one; the Latin
    // letters go by their sym.
    keys.keydown(placedkey(c.key, SDL_SCANCODE_F, c.mod));
    if (c.text != nullptr) keys.text(c.text);
    keys.keyup();
    // A plain character after the keyup must come through, which shows that no case leaves a
    // pending Alt behind.
    keys.text("x");
    std::vector<int> expected = c.codes;
    expected.push_back('x');
    EXPECT_EQ(takenkeys(), expected) << (c.text != nullptr ? c.text : "no text");
  }
}

// A code queued at the keydown would make each letter appear twice, once more when its text
// arrives.
TEST_F(KeyTranslatorTest, PlainKeysWaitForTheirText) {
  keys.keydown(keysym(SDLK_a));
  keys.keydown(keysym(SDLK_LSHIFT));
  EXPECT_TRUE(takenkeys().empty());
}

}  // namespace
