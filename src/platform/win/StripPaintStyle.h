// The application's style, drawing tall scroll bars in strips. Qt's raster engine hands a
// blended or gradient fill of 96 lines or more (the Fusion style's scroll bar groove and slider)
// to the global thread pool and makes the painting thread wait for it: on a busy machine the
// pool's threads queue for a processor and the window stops answering meanwhile. Drawn a strip
// of fewer lines at a time, every fill stays on the painting thread; the pixels are the same.
#pragma once

// Wraps the current application style once (later calls do nothing); needs a QApplication.
void InstallStripPaintStyle();
