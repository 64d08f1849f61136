#pragma once

// The base of every rectangular control: its inclusive screen rectangle and
// the five operations through which any control is drawn, pressed,
// highlighted, hit-tested and moved.
class Button {
 public:
  short left = 0;
  short top = 0;
  short right = 0;
  short bottom = 0;

  Button() = default;
  Button(int l, int t, int r, int b);
  virtual ~Button() = default;

  virtual void display(int pressed);
  virtual void press(int del);
  virtual void highlight();
  virtual int iswithin(int x, int y);
  virtual void move(int l, int t, int r, int b);

  int l() const { return left; }
  int t() const { return top; }
};
