#pragma once

// Input queues filled by the backend and drained by the mouse and keyboard
// services. Button changes are kept in order, so a press and a release that
// both happen between two polls are still seen.

// A mouse event: a move (same buttons) or a button change at a position.
// Positions are clamped to the screen.
void queuemouse(int x, int y, int buttons);

// A DOS key code (a character, or 0 followed by a scan code for extended keys).
// A full queue drops its oldest code.
void queuekey(int code);

// Whether events are waiting in each queue. A key waits behind the button
// changes queued before it: keyqueued tells only of a key whose changes have
// all been taken, keywaiting of any.
bool mousequeued();
bool keyqueued();
bool keywaiting();

// Takes the mouse events up to and including the next button change and
// returns the resulting state. Returns false when nothing was queued.
bool takemouse(int& x, int& y, int& buttons);

// Takes the queued moves up to the next button change, which stays queued
// for takemouse, and returns the resulting state (the current one when
// nothing was taken). Returns whether a button change is waiting.
bool takemoves(int& x, int& y, int& buttons);

// Drops every queued mouse event: the state becomes the newest one queued,
// so no button change among them is taken later.
void dropmouse();

// The latest mouse state taken by takemouse.
void currentmouse(int& x, int& y, int& buttons);

// Where the pointer is now: the newest queued position, else the current one.
void latestmouse(int& x, int& y);

// Moves the current mouse position (clamped), keeping the buttons.
void setmouse(int x, int y);

// Takes the oldest key code; false when none is waiting. A key still behind
// button changes takes them with it, dropped: only a loop that reads keys
// alone takes a key before keyqueued tells of it.
bool takekey(int& code);

// How many events have been queued so far, so a poll can tell whether it
// brought anything new.
unsigned long long inputarrivals();

// The wheel is no part of the mouse services: its notches are counted here,
// vertical ones positive away from the user and horizontal ones positive to
// the right, each count by the modifier key held at the notch.
enum WheelModifier { WHEEL_PLAIN, WHEEL_SHIFT, WHEEL_CTRL, WHEEL_MODIFIERS };
struct WheelNotches {
  int vertical[WHEEL_MODIFIERS] = {};
  int horizontal[WHEEL_MODIFIERS] = {};
};
void queuewheel(int vertical, int horizontal, WheelModifier modifier);
// The notches counted since the last call; the counts start again from 0.
WheelNotches takewheel();

// Whether the space bar is held down, as the backend last saw it: held with
// the left button it pans the picture. Its character comes as a key as well.
void setspaceheld(bool held);
bool spaceheld();

// Empties the queues and the wheel's counts and puts the mouse back at the
// screen centre, no buttons, the space bar up.
void resetinput();
