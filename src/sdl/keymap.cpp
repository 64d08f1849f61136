#include "sdl/keymap.h"

#include <string_view>

#include "platform/input.h"
#include "platform/keyboard.h"
#include "sdl/cp437.h"

namespace {

struct ScanCode {
  SDL_Keycode key;
  int scan;
};

constexpr ScanCode EXTENDED_KEYS[] = {
    {SDLK_F1, 59},   {SDLK_F2, 60},   {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},   {SDLK_F7, 65},   {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_HOME, 71}, {SDLK_UP, 72},   {SDLK_PAGEUP, 73},   {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_END, 79},  {SDLK_DOWN, 80}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
};

// The keypad doubles as the cursor keys while Num Lock is off.
constexpr ScanCode KEYPAD_KEYS[] = {
    {SDLK_KP_7, 71}, {SDLK_KP_8, 72}, {SDLK_KP_9, 73}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77},
    {SDLK_KP_1, 79}, {SDLK_KP_2, 80}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

// Scan codes of the letter keys, 'a' to 'z', as the PC keyboard numbers them.
constexpr int LETTER_SCAN_CODES[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The control code of a key that types one without text input, or -1.
int controlcode(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return KEY_ENTER;
    case SDLK_ESCAPE:
      return KEY_ESCAPE;
    case SDLK_BACKSPACE:
      return KEY_BACKSPACE;
    case SDLK_TAB:
      return 9;
    default:
      return -1;
  }
}

// Whether a text's code point is the character of key `sym` itself, in
// either case for the Latin letters.
bool istheletterof(uint32_t codepoint, SDL_Keycode sym) {
  if (codepoint == static_cast<uint32_t>(sym)) return true;
  return sym >= SDLK_a && sym <= SDLK_z && codepoint == static_cast<uint32_t>(sym - 'a' + 'A');
}

// An Alt letter: 0 and the letter key's scan code.
void queuealtletter(SDL_Keycode letter) {
  queuekey(KEY_EXTENDED);
  queuekey(letterscancode(letter));
}

}  // namespace

int extendedscancode(SDL_Keycode key, Uint16 mod) {
  for (const ScanCode& entry : EXTENDED_KEYS) {
    if (entry.key == key) return entry.scan;
  }
  if ((mod & KMOD_NUM) == 0) {
    for (const ScanCode& entry : KEYPAD_KEYS) {
      if (entry.key == key) return entry.scan;
    }
  }
  return 0;
}

int letterscancode(SDL_Keycode key) {
  if (key < SDLK_a || key > SDLK_z) return 0;
  return LETTER_SCAN_CODES[key - SDLK_a];
}

SDL_Keycode latinletter(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym;
  // Every code point below the Greek block belongs to a Latin script.
  const bool otherscript = (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= 0x370;
  if (!otherscript || key.scancode < SDL_SCANCODE_A || key.scancode > SDL_SCANCODE_Z) return 0;
  return SDLK_a + (key.scancode - SDL_SCANCODE_A);
}

void KeyTranslator::keydown(const SDL_Keysym& key) {
  swallowtext_ = false;
  rightaltletter_ = 0;
  const SDL_Keycode letter = latinletter(key);
  if (letter != 0 && (key.mod & KMOD_LALT) != 0) {
    queuealtletter(letter);
    swallowtext_ = true;
    return;
  }
  if (letter != 0 && (key.mod & KMOD_CTRL) != 0) {
    queuekey(letter - SDLK_a + 1);
    swallowtext_ = true;
    return;
  }
  if (letter != 0 && (key.mod & KMOD_RALT) != 0) {
    rightaltletter_ = letter;
    rightaltsym_ = key.sym;
    return;
  }
  const int control = controlcode(key.sym);
  if (control >= 0) {
    queuekey(control);
    return;
  }
  const int scan = extendedscancode(key.sym, key.mod);
  if (scan != 0) {
    queuekey(KEY_EXTENDED);
    queuekey(scan);
  }
}

void KeyTranslator::keyup() {
  swallowtext_ = false;
  rightaltletter_ = 0;
}

void KeyTranslator::text(const char* utf8) {
  if (swallowtext_) {
    swallowtext_ = false;
    return;
  }
  std::string_view rest(utf8);
  if (rightaltletter_ != 0) {
    const SDL_Keycode letter = rightaltletter_;
    rightaltletter_ = 0;
    size_t length = 0;
    if (istheletterof(decodeutf8(rest, length), rightaltsym_) && length == rest.size()) {
      queuealtletter(letter);
      return;
    }
  }
  while (!rest.empty()) {
    size_t length = 0;
    const int code = cp437fromunicode(decodeutf8(rest, length));
    if (code >= 0) queuekey(code);
    rest.remove_prefix(length);
  }
}
