// The library's global objects are made on first use and freed when the program ends.
#pragma once

// Runs Free when the program ends: while the application's window layer still exists when
// there is one (its post routines), otherwise at exit.
void FreeAtModuleExit(void (*Free)());

// The one global object of class T: made by Create on first use, freed when the program ends.
template <class T, class TCreate>
T* KitGlobalObject(TCreate Create) {
    static T* Instance = nullptr;
    if (!Instance) {
        Instance = Create();
        FreeAtModuleExit([] {
            delete Instance;
            Instance = nullptr;
        });
    }
    return Instance;
}
