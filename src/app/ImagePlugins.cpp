#include "app/ImagePlugins.h"

#include <QBuffer>
#include <QImageReader>

std::jthread LoadImagePluginsAhead() {
    return std::jthread([] {
        // Asking for a reader of a named format makes Qt ask every plug-in whether it reads it.
        QBuffer Empty;
        QImageReader Reader(&Empty, "png");
        Reader.canRead();
    });
}
