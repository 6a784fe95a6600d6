// How an assertion prints a Qt string it compares: as its quoted text, and a QStringList as a
// list of them. Without it GoogleTest takes a QString for a container of 2-byte objects and
// prints each character as raw bytes ("2-byte object <61-00>").
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << ::testing::PrintToString(Text.toStdString());
}
