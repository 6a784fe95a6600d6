// Precompiled header for the targets that use Qt: the few Qt headers nearly every file needs.
// Loading a precompiled header costs in proportion to its size; the whole of QtWidgets made every
// file pay for headers only a few use, so each file includes the rest itself.
#pragma once
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
