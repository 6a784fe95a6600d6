// The library's global objects are made on first use and freed when the program ends.
#pragma once

// Runs Free when the program ends: while the application's window layer still exists when
// there is one (its post routines), otherwise at exit.
void FreeAtModuleExit(void (*Free)());
