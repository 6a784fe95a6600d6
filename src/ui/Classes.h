// The component model: persistent objects, components, the class registry and streaming.
#pragma once

#include "ui/ClassRegistry.h"
#include "ui/Collection.h"
#include "ui/Component.h"
#include "ui/Filer.h"
#include "ui/Persistent.h"
