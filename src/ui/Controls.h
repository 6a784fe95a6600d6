// Controls: the visual component classes and their events.
#pragma once

#include "ui/Control.h"
#include "ui/Events.h"
#include "ui/ScrollingWinControl.h"
#include "ui/WinControl.h"
