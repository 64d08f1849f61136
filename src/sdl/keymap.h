#pragma once

#include <SDL.h>

// Turns the window's key and text events into DOS key codes on the key queue.
// Characters come from text input, so every keyboard layout types what its
// keys show; the keys without a character come from key events: Enter, Esc,
// Backspace and Tab as their control codes, the extended keys as 0 and a PC
// scan code, the left Alt key with a letter as 0 and that letter's scan code,
// and Ctrl with a letter as 1-26 (the letter as latinletter finds it). The
// right Alt key is Alt too where the layout gives it no meaning of its own
// (a US layout): a letter typed with it then brings its own text. Where it is
// AltGr, the text is another character, and that is typed.
class KeyTranslator {
 public:
  void keydown(const SDL_Keysym& key);
  void keyup();
  void text(const char* utf8);

 private:
  // Set by an Alt or Ctrl letter, whose key press may also bring a text event
  // of its letter that must not be typed as well.
  bool swallowtext_ = false;
  // A letter pressed with the right Alt key, waiting for its text to tell
  // Alt from AltGr; the key's own symbol is the text it types as Alt.
  SDL_Keycode rightaltletter_ = 0;
  SDL_Keycode rightaltsym_ = 0;
};

// The PC scan code of an extended key (F1-F10, the cursor and editing keys,
// and the keypad's when Num Lock is off), or 0 for any other key.
int extendedscancode(SDL_Keycode key, Uint16 mod);

// The PC scan code of the key of a letter 'a'-'z', or 0 for anything else.
int letterscancode(SDL_Keycode key);

// The Latin letter 'a'-'z' that a key stands for with Alt or Ctrl: the one
// it types under the layout in use, so the letters follow the keyboard's
// labels; on a layout of another script (Cyrillic, Greek...), whose letter
// keys type no Latin letter, the one printed beside it on such keyboards,
// that is the US layout's letter of that place. 0 for other keys.
SDL_Keycode latinletter(const SDL_Keysym& key);
