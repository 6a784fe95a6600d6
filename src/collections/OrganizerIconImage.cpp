/*
 * Decodes an icon file's bytes, passing its extension in lower case and without the dot as the
 * format.
 */
#include "collections/OrganizerIconImage.h"

#include "platform/win/QtPicture.h"
#include "rtl/SysUtils.h"

QImage OrganizerIconImage(const QByteArray& Bytes, const std::string& Ext) {
    const std::string Format = LowerCase(Ext.empty() ? Ext : Ext.substr(1));
    return ReadQtPicture(Bytes, QByteArray::fromStdString(Format), OrganizerIconMostSide).Image;
}
