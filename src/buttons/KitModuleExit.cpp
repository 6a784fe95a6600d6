/*
 * Chooses the exit hook by whether an application object exists at the call.
 */
#include "buttons/KitModuleExit.h"

#include <QCoreApplication>

#include <cstdlib>

void FreeAtModuleExit(void (*Free)()) {
    if (QCoreApplication::instance())
        qAddPostRoutine(Free);
    else
        std::atexit(Free);
}
