// Panels, timers, images, shapes, splitters, radio groups and scroll boxes.
#pragma once

#include "ui/ExtCtrlsImage.h"
#include "ui/ExtCtrlsRadioGroup.h"
#include "ui/ExtCtrlsScrollBox.h"
#include "ui/ExtCtrlsShapes.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/Panel.h"
#include "ui/Timer.h"
