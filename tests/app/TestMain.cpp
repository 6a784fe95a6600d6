// Test entry of the main window's tests: their main forms are made without the collection
// features, which stand above the main window (tests/program has them connected).
#include "MainWindowTests.h"

int main(int argc, char** argv) {
    return RunMainWindowTests(argc, argv);
}
