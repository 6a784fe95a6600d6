// The application's style, drawing scroll bars and wide header sections in small tiles. Qt's
// raster engine hands a blended or gradient fill of 96 spans or more (the Fusion style's scroll
// bar grooves, sliders and outlines, a header section's lines) to the global thread pool and
// makes the painting thread wait for it: on a busy machine the pool's threads queue for a
// processor and the window stops answering meanwhile. Drawn a tile at a time, every fill stays on
// the painting thread; the pixels are the same but for a shade on an antialiased edge a tile cuts.
#pragma once

// Wraps the current application style once (later calls do nothing); needs a QApplication.
void InstallStripPaintStyle();
