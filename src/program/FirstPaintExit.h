// The start benchmark's and the installation test's end: the program reports and closes itself
// once its main window has painted.
#pragma once

// When LUMIVEX_BENCH_FIRST_PAINT is set: once the main window has painted, prints how many
// widgets the program made and whether the toolbars' glyphs were found, then closes the main
// window as a user would (the settings are written, Temp is cleaned). An error on the way is
// written to the standard error and ends the run (no message box waits for a user who is not
// there). Otherwise does nothing.
void ExitAfterFirstPaintWhenAsked();
