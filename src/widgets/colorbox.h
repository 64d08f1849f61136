#pragma once

#include "widgets/button.h"

// The palette control: the sixteen colours as a 2 x 8 grid of swatches above
// a panel that shows the two current colours as the digits "1" (left mouse
// button) and "2" (right mouse button). Always 42 x 184 pixels.
class ColorBox : public Button {
 public:
  int col1;
  int col2;

  ColorBox(int l, int t, int c1, int c2);

  using Button::display;
  // The whole control with a light grey outer frame.
  virtual void display();
  // Turns the outer frame and the name yellow; nothing else is redrawn.
  void highlight() override;
  // The screen colour under a point of the swatch area plus 1 (1..16), else 0.
  int iswithin(int x, int y) override;

  // Rewrites the two digits in the current colours.
  void showcolor();
  void setcolor1(int col) { col1 = col; }
  void setcolor2(int col) { col2 = col; }
  int getcolor1() const { return col1; }
  int getcolor2() const { return col2; }
};
