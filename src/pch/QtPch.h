// Precompiled header for the targets that use Qt.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <string>
#include <vector>
#include <memory>
#include <functional>
#include <map>
