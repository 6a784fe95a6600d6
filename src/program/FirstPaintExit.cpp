/*
 * Sets up a measured start when the environment asks for one: it replaces the application's
 * exception handler, then registers a call for the main window's first paint that prints one line
 * and closes that window.
 */
#include "program/FirstPaintExit.h"

#include "app/FirstPaint.h"
#include "app/LumivexM.h"
#include "program/Lumivex.h"
#include "ui/Application.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

void ExitAfterFirstPaintWhenAsked() {
    const char* Bench = std::getenv("LUMIVEX_BENCH_FIRST_PAINT");
    // A variable that is set but empty counts as not set.
    if (!Bench || !*Bench) return;
    Application->OnException = [](TObject*, const Exception& E) {
        std::fprintf(stderr, "lumivex: error during the start benchmark: %s\n", E.Message().c_str());
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers and need not flush the streams, hence the
        // fflush before it.
        std::_Exit(3);
    };
    AfterFirstPaint(IsMainFormWindow, [] {
        // Written at once: the benchmark's clock stops when this line arrives.
        std::printf("widgets %lld glyphs %s\n", static_cast<long long>(QApplication::allWidgets().size()),
                    Lumivex1->ToolBarGlyphsFound() ? "found" : "missing");
        std::fflush(stdout);
        Lumivex1->Close();
    });
}
