// The File menu's file commands and the window commands.
#include "app/LumivexM.h"
