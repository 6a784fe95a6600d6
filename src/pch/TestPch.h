// Precompiled header for the test drivers: the Qt header of the program's targets and GoogleTest.
#pragma once
#include "QtPch.h"

#include <gtest/gtest.h>
