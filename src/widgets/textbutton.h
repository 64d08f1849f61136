#pragma once

#include <memory>

#include "widgets/button.h"

// A button with a text label: menu titles, dialog buttons, scroll-bar arrows.
// It owns a private copy of its label, so the caller's string may change or
// go away afterwards.
class TextButton : public Button {
 public:
  // No label and no rectangle yet: set gives it both before it is drawn.
  TextButton() = default;
  TextButton(const char* tx, int l, int t, int r, int b);

  // The label, null until one is set.
  const char* text() const { return label_.get(); }
  // Replaces the label with a copy of `tx` and sets the rectangle.
  void set(const char* tx, int l, int t, int r, int b);

  void display(int pressed) override;
  void highlight() override;

 private:
  std::unique_ptr<char[]> label_;
};
