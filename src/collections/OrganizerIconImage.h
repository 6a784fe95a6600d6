// An organizer icon's picture, read from its file's bytes.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

// The longest side of an icon read: a larger picture is not decoded.
inline constexpr int OrganizerIconMostSide = 1024;

// The picture of an icon file of Bytes whose extension is Ext (".bmp", ".ico" or ".png", the
// reader's first guess, as for a file read by name), held to what its bytes could fill as every
// picture read through Qt and to OrganizerIconMostSide a side; null when refused or unreadable.
QImage OrganizerIconImage(const QByteArray& Bytes, const std::string& Ext);
