// Text widths kept per font: shaping a string costs far more than looking its width up, and
// menus, buttons and labels measure the same captions at every repaint.
#include "platform/win/GdiInternal.h"

#include <QFontMetrics>
#include <QHash>

namespace GdiTextWidthsImpl {

// Entries kept before the whole store is dropped (captions repeat; arbitrary texts must not
// make it grow without end).
constexpr qsizetype MaxEntries = 8192;

struct TFontWidths {
    QFontMetrics Metrics;
    QHash<QString, int32_t> Widths;
};

}  // namespace GdiTextWidthsImpl

namespace GdiImpl {

int32_t TextAdvance(const QFont& Font, const QString& Text) {
    using namespace GdiTextWidthsImpl;
    // Keyed by the font's whole description, not by a handle: a changed font, or a handle
    // deleted and reused for another font, gives another key. Callers hold the GDI lock.
    static QHash<QFont, TFontWidths> Store;
    static qsizetype Entries = 0;
    if (Entries >= MaxEntries) {
        Store.clear();
        Entries = 0;
    }
    auto Widths = Store.find(Font);
    if (Widths == Store.end()) Widths = Store.insert(Font, TFontWidths{QFontMetrics(Font), {}});
    if (auto Known = Widths->Widths.constFind(Text); Known != Widths->Widths.cend()) return *Known;
    ++Entries;
    return *Widths->Widths.insert(Text, Widths->Metrics.horizontalAdvance(Text));
}

}  // namespace GdiImpl
