#pragma once
// The system's font configuration (fontconfig), read once per process.

// Reads the font configuration and the font list now, unless that was done. Text measured or
// drawn for the first time waits for it otherwise. Safe on any thread, also before the
// application object exists.
void LoadFontConfiguration();
