#include "app/Globals.h"

TGlobals& Globals() {
    // Never freed: worker threads may still read it while the process ends.
    static TGlobals* const Instance = new TGlobals;
    return *Instance;
}
