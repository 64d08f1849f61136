#pragma once

// A modal box that asks the user to choose: the title strip carries `title`,
// the body a few lines of text and a row of text buttons, one a choice. The
// box is centred on the screen and sized to its texts; the screen under it is
// put back when it closes.
struct Choice {
  const char* title;
  const char* const* lines;  // the body's lines of text, `linecount` of them
  int linecount;
  const char* const* buttons;  // the buttons' labels, left to right
  int buttoncount;
};

// Returns the number of the button pressed, from 0. Enter takes the first
// button and Esc the last, which is the one that leaves things as they were.
int choose(const Choice& choice);
