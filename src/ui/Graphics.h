// The graphics unit: colours, fonts, pens, brushes, the canvas and the pictures.
#pragma once

#include "rtl/Exceptions.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsGraphic.h"
#include "ui/GraphicsIcon.h"
#include "ui/GraphicsObjects.h"
#include "ui/GraphicsPicture.h"
