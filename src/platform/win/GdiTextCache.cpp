// Text measured and laid out once per font: shaping a string costs far more than looking it up,
// and menus, buttons and labels measure and draw the same captions at every repaint.
#include "platform/win/GdiInternal.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QTransform>

#include <optional>

namespace GdiTextCacheImpl {

// Entries kept before the whole store is dropped (captions repeat; arbitrary texts must not
// make it grow without end).
constexpr qsizetype MaxEntries = 8192;

struct TFontTexts {
    QFontMetrics Metrics;
    std::optional<GdiImpl::TFontFigures> Figures;
    QHash<QString, int32_t> Widths;
    QHash<QString, QStaticText> Layouts;
};

// The texts of Font. Keyed by the font's whole description, not by a handle: a changed font, or
// a handle deleted and reused for another font, gives another key. Each thread keeps its own, so
// that no font's shared data is used by two threads. Adding makes room for one more entry.
TFontTexts& TextsOf(const QFont& Font, bool Adding) {
    thread_local QHash<QFont, TFontTexts> Store;
    thread_local qsizetype Entries = 0;
    if (Adding && ++Entries > MaxEntries) {
        Store.clear();
        Entries = 1;
    }
    auto Texts = Store.find(Font);
    if (Texts == Store.end()) Texts = Store.insert(Font, TFontTexts{QFontMetrics(Font), {}, {}, {}});
    return *Texts;
}

}  // namespace GdiTextCacheImpl

namespace GdiImpl {

int32_t TextAdvance(const QFont& Font, const QString& Text) {
    using namespace GdiTextCacheImpl;
    const TFontTexts& Known = TextsOf(Font, false);
    if (auto Found = Known.Widths.constFind(Text); Found != Known.Widths.cend()) return *Found;
    TFontTexts& Texts = TextsOf(Font, true);
    return *Texts.Widths.insert(Text, Texts.Metrics.horizontalAdvance(Text));
}

TFontFigures FontFigures(const QFont& Font) {
    using namespace GdiTextCacheImpl;
    TFontTexts& Texts = TextsOf(Font, false);
    if (!Texts.Figures) {
        const QFontMetrics& M = Texts.Metrics;
        const QFontInfo Info(Font);
        TFontFigures F;
        F.Ascent = M.ascent();
        F.Descent = M.descent();
        F.Leading = M.leading();
        F.AverageWidth = M.averageCharWidth();
        F.MaxWidth = M.maxWidth();
        F.FixedPitch = Info.fixedPitch();
        F.Outline = QFontDatabase::isSmoothlyScalable(Info.family(), Info.styleName());
        Texts.Figures = F;
    }
    return *Texts.Figures;
}

QStaticText TextLayout(const QFont& Font, const QString& Text) {
    using namespace GdiTextCacheImpl;
    const TFontTexts& Known = TextsOf(Font, false);
    if (auto Found = Known.Layouts.constFind(Text); Found != Known.Layouts.cend()) return *Found;
    QStaticText Layout(Text);
    Layout.setTextFormat(Qt::PlainText);
    Layout.prepare(QTransform(), Font);
    return *TextsOf(Font, true).Layouts.insert(Text, Layout);
}

}  // namespace GdiImpl
