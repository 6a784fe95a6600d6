// Forms, the application and the screen.
#pragma once

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"
