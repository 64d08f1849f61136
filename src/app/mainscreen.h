#pragma once

// Builds and draws the main screen, runs passes of the main loop while `con`
// is nonzero, then destroys the screen's objects in the reverse order of
// their construction.
void runmainscreen();
