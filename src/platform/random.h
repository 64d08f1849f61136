#pragma once

// The program's own 15-bit linear congruential generator, never seeded, so
// every run draws the same sequence on every platform.

// An integer from 0 to n - 1: (r * n) / 32768 in 32-bit arithmetic.
int random(int n);

// The next raw value 0..32767.
int nextrandom();

// Starts the sequence afresh (tests).
void resetrandom();
