#pragma once
// Qt's image-format plug-ins, loaded ahead of their first use.
#include <thread>

// Starts loading Qt's image-format plug-ins on a worker thread. Qt loads all of them at the
// first image it reads by name (the style's file icons, made while the main window is built);
// loading them meanwhile lets that first read find them ready. The thread is to end (be
// destroyed) before the application object.
std::jthread LoadImagePluginsAhead();
