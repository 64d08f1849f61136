#pragma once

#include "widgets/button.h"

// A button with a text label: menu titles, dialog buttons, scroll-bar arrows.
// It owns a private copy of its label, so the caller's string may change or
// go away afterwards.
class TextButton : public Button {
 public:
  char* text = nullptr;

  // No label and no rectangle yet: set gives it both before it is drawn.
  TextButton() = default;
  TextButton(const char* tx, int l, int t, int r, int b);
  ~TextButton() override;
  TextButton(const TextButton&) = delete;
  TextButton& operator=(const TextButton&) = delete;

  // Replaces the label with a copy of `tx` and sets the rectangle.
  void set(const char* tx, int l, int t, int r, int b);

  void display(int pressed) override;
  void highlight() override;
};
