/*
 * Replays a drawing by copying pixels when its key and the visible pixels it starts from match a
 * remembered entry. Paint looks for such an entry on the device context's image; failing that, it
 * runs Draw and copies the area before and after it into a new entry. Entries are kept in order of
 * use, and the last one gives way when the list is full.
 */
#include "styled/StyTrackBarPaintMemo.h"

#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cstring>

namespace StyTrackBar {

namespace {

// Where Area lies on Image under Map, and the part of it Clip lets through (image coordinates);
// false when Map scales or Area reaches outside the image.
bool Locate(const QImage& Image, const QTransform& Map, const QRegion& Clip, const QRect& Area, QRect& Place,
            QRegion& Open) {
    // The row copies below count 4 bytes per pixel and one image pixel per logical unit, hence 32
    // bits and at most a translation.
    if (Map.type() > QTransform::TxTranslate || Image.depth() != 32) return false;
    Place = Map.mapRect(Area);
    if (!Image.rect().contains(Place)) return false;
    Open = Clip.intersected(Place);
    return true;
}

// Runs Row(image row, kept row, bytes) over each run of Open, image pointers first, while it
// returns true; whether every run passed.
template <class F> bool EachRun(QImage& Image, const QRect& Place, const QImage& Kept, const QRegion& Open, F&& Row) {
    // Kept starts at Place's corner: with Place at (30, 20), a run at (34, 22) begins at byte 136
    // of image row 22 and byte 16 of kept row 2.
    for (const QRect& R : Open) {
        const size_t Bytes = size_t(R.width()) * 4;
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            const uchar* From = Kept.constScanLine(Y - Place.top()) + size_t(R.left() - Place.left()) * 4;
            if (!Row(Image, Y, size_t(R.left()) * 4, From, Bytes)) return false;
        }
    }
    return true;
}

bool SamePixels(QImage& Image, const QRect& Place, const QImage& Kept, const QRegion& Open) {
    if (Kept.format() != Image.format() || Kept.size() != Place.size()) return false;
    return EachRun(Image, Place, Kept, Open, [](QImage& I, int Y, size_t At, const uchar* From, size_t Bytes) {
        return std::memcmp(I.constScanLine(Y) + At, From, Bytes) == 0;
    });
}

void PutBack(QImage& Image, const QRect& Place, const QImage& Kept, const QRegion& Open) {
    EachRun(Image, Place, Kept, Open, [](QImage& I, int Y, size_t At, const uchar* From, size_t Bytes) {
        std::memcpy(I.scanLine(Y) + At, From, Bytes);
        return true;
    });
}

}  // namespace

void TPaintMemo::Paint(HDC DC, const TRect& Area, TKey Key, const std::function<void()>& Draw) {
    const QRect Logical(Area.Left, Area.Top, Area.Width(), Area.Height());
    if (Logical.isEmpty()) {
        Draw();
        return;
    }
    bool Replayed = false;
    QImage Before;
    WorkOnDCImage(DC, [&](QImage& Image, const QTransform& Map, const QRegion& Clip) {
        QRect Place;
        QRegion Open;
        if (!Locate(Image, Map, Clip, Logical, Place, Open)) return;
        for (auto E = FEntries.begin(); E != FEntries.end(); ++E) {
            // Only pixels inside Open are compared and put back, so a partly clipped repaint can
            // still use an entry.
            if (E->Key != Key || !SamePixels(Image, Place, E->Before, Open)) continue;
            PutBack(Image, Place, E->After, Open);
            // Must follow PutBack, since E refers to another entry after the rotation: A, B, C
            // with a hit on C becomes C, A, B.
            std::rotate(FEntries.begin(), E, E + 1);
            Replayed = true;
            return;
        }
        // Under a partial clip Draw would leave an incomplete result, so such a drawing is not
        // remembered.
        if (QRegion(Place).subtracted(Open).isEmpty()) {
            Before = Image.copy(Place);
        }
    });
    if (Replayed) return;
    Draw();
    if (Before.isNull()) return;
    QImage After;
    WorkOnDCImage(DC, [&](QImage& Image, const QTransform& Map, const QRegion& Clip) {
        QRect Place;
        QRegion Open;
        if (Locate(Image, Map, Clip, Logical, Place, Open)) After = Image.copy(Place);
    });
    // If the second Locate failed, After is null and its size differs from that of Before, so
    // nothing is stored.
    if (After.size() != Before.size() || After.format() != Before.format()) return;
    if (FEntries.size() >= FMaxEntries) FEntries.pop_back();
    FEntries.insert(FEntries.begin(), TEntry{std::move(Key), std::move(Before), std::move(After)});
}

}  // namespace StyTrackBar
