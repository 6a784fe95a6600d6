// Test entry of the program's tests and of the collection features' tests: the collection
// features connected to every main form, as the program connects them.
#include "../app/MainWindowTests.h"
#include "program/Composition.h"

int main(int argc, char** argv) {
    return RunMainWindowTests(argc, argv, ConnectCollectionFeatures);
}
