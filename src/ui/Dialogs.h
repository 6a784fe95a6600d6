// Message boxes and the common dialogs.
#pragma once

#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
