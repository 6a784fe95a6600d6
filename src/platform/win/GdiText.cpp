// Fonts and text output: the face name table, LOGFONT to QFont, TextOut/ExtTextOut with
// alignment, background and escapement, and the text metrics.
#include "platform/win/GdiInternal.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <string>

namespace GdiTextImpl {

// What a font object's QFont depends on: the LOGFONT fields it reads and the lengths the DC's
// mapping makes of its sizes.
struct TFontKey {
    // The name as the LOGFONT gives it, before MapFaceName, so two spellings of one face make two
    // cache entries.
    std::string Face;
    // Zero is kept as it is and becomes FW_NORMAL only in MakeFont.
    int32_t Weight = 0;
    // -1 for an em height, 1 for a cell height, 0 for the default size. It is kept apart because
    // Height carries no sign.
    int32_t HeightSign = 0;
    int32_t Height = 0;  // device pixels (em or cell height, after the sign)
    int32_t Width = 0;   // device pixels, 0 for the natural width
    int32_t Extra = 0;   // device pixels after each character
    BYTE Italic = 0, Underline = 0, StrikeOut = 0, Quality = 0, Pitch = 0;
    // Compares all fields, so whatever MakeFont reads must be a field here. A property left out
    // would let two different descriptions share one cached font.
    bool operator==(const TFontKey&) const = default;
};

// QHash finds this by argument-dependent lookup, so it has to stay in the namespace of TFontKey.
// It must not use anything that operator== ignores, or equal keys could hash differently.
size_t qHash(const TFontKey& K, size_t Seed = 0) {
    return qHashMulti(Seed, std::hash<std::string>{}(K.Face), K.Weight, K.HeightSign, K.Height, K.Width, K.Extra, K.Italic, K.Underline, K.StrikeOut,
                      K.Quality, K.Pitch);
}

// The order matters: the style is set before the cell height is measured, and the pixel size
// before the natural width is measured, because both measurements depend on what is already set.
QFont MakeFont(const TFontKey& K) {
    QFont F(QString::fromStdString(MapFaceName(K.Face)));
    if (K.Pitch & FIXED_PITCH) {
        F.setFixedPitch(true);
        F.setStyleHint(QFont::Monospace);
    }
    // A weight of 0 means normal; others are held between 100 and 900, so 1000 becomes 900.
    F.setWeight(static_cast<QFont::Weight>(std::clamp(K.Weight == 0 ? FW_NORMAL : K.Weight, 100, 900)));
    F.setItalic(K.Italic != 0);
    F.setUnderline(K.Underline != 0);
    F.setStrikeOut(K.StrikeOut != 0);
    if (K.Quality == NONANTIALIASED_QUALITY) F.setStyleStrategy(QFont::NoAntialias);
    // The em size in pixels when the LOGFONT height is 0.
    int32_t Em = 12;
    if (K.HeightSign < 0) {
        Em = K.Height;
    } else if (K.HeightSign > 0) {
        // A cell height: the em size whose ascent plus descent gives it.
        F.setPixelSize(100);
        // Measuring at 100 pixels gives the ratio of cell to em with little rounding. If ascent
        // and descent come to 117, the ratio is 1.17, and a cell height of 19 gives an em of 16.
        QFontMetricsF M(F);
        const double Ratio = (M.ascent() + M.descent()) / 100.0;
        Em = static_cast<int32_t>(std::lround(K.Height / (Ratio > 0 ? Ratio : 1.0)));
    }
    // QFont does not accept a pixel size of zero or less, which a strongly reducing mapping could
    // produce.
    F.setPixelSize(std::max(1, Em));
    if (K.Width != 0) {
        // Stretch is a percentage of the natural average width: a wanted width of 6 against a
        // natural 8 gives 75. The limits 1 and 4000 are the range QFont accepts.
        const int32_t Natural = QFontMetrics(F).averageCharWidth();
        if (Natural > 0) F.setStretch(std::clamp(K.Width * 100 / Natural, 1, 4000));
    }
    // SetTextCharacterExtra: space after every character, in output and in the extents alike.
    if (K.Extra != 0) F.setLetterSpacing(QFont::AbsoluteSpacing, K.Extra);
    return F;
}

}  // namespace GdiTextImpl

namespace GdiImpl {

// Combines the selected LOGFONT with the DC's mapping, so one font object can yield different
// QFonts under different mappings. The callers here hold the GDI mutex, which the object lookup
// relies on.
QFont FontOf(const TDC& DC) {
    using namespace GdiTextImpl;
    LOGFONT LF;
    if (TGdiObject* O = FindObject(DC.S.Font, OBJ_FONT)) LF = O->Font;
    TFontKey Key;
    Key.Face = LF.lfFaceName;
    Key.Weight = LF.lfWeight;
    Key.HeightSign = LF.lfHeight < 0 ? -1 : LF.lfHeight > 0 ? 1 : 0;
    // Zero is tested before the mapping because it stands for the default size and is not a
    // length.
    Key.Height = LF.lfHeight != 0 ? DeviceLengthY(DC.S, LF.lfHeight) : 0;
    Key.Width = LF.lfWidth != 0 ? DeviceLengthX(DC.S, LF.lfWidth) : 0;
    // The length is mapped without its sign and the sign is put back, so a negative extra still
    // tightens the text: -2 under a doubling mapping becomes -4.
    if (DC.S.CharExtra != 0) Key.Extra = (DC.S.CharExtra < 0 ? -1 : 1) * DeviceLengthX(DC.S, std::abs(DC.S.CharExtra));
    Key.Italic = LF.lfItalic;
    Key.Underline = LF.lfUnderline;
    Key.StrikeOut = LF.lfStrikeOut;
    Key.Quality = LF.lfQuality;
    Key.Pitch = LF.lfPitchAndFamily;
    // Made once per description and thread: a QFont kept finds its glyph engine at once.
    thread_local QHash<TFontKey, QFont> Fonts;
    if (auto Known = Fonts.constFind(Key); Known != Fonts.cend()) return *Known;
    // A full cache is emptied as a whole. Callers received copies, so fonts already in use stay
    // valid.
    if (Fonts.size() >= 1024) Fonts.clear();
    return *Fonts.insert(Key, MakeFont(Key));
}

}  // namespace GdiImpl

namespace GdiTextImpl {

using namespace GdiImpl;

// The LOGFONT counts in tenths of a degree, so 900 gives 90.0. Without a font object the text is
// level.
double EscapementOf(const TDC& DC) {
    TGdiObject* O = FindObject(DC.S.Font, OBJ_FONT);
    return O ? O->Font.lfEscapement / 10.0 : 0.0;
}

}  // namespace GdiTextImpl

using namespace GdiImpl;
using namespace GdiTextImpl;

std::string MapFaceName(const std::string& FaceName) {
    struct TFace {
        const char* Windows;
        const char* Installed;
    };
    // The names on the left must be in lower case, because the key is lowered before the
    // comparison: "Tahoma" becomes "tahoma" and gives DejaVu Sans.
    static const TFace Table[] = {
        {"", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"tahoma", "DejaVu Sans"},
        {"segoe ui", "DejaVu Sans"},
        {"verdana", "DejaVu Sans"},
        {"arial", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"helvetica", "Liberation Sans"},
        {"small fonts", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"fixedsys", "DejaVu Sans Mono"},
        {"terminal", "DejaVu Sans Mono"},
        {"lucida console", "DejaVu Sans Mono"},
        {"consolas", "DejaVu Sans Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"georgia", "DejaVu Serif"},
    };
    std::string Key;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of a UTF-8 name can be where char is signed.
    for (char C : FaceName) Key += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    for (const TFace& F : Table)
        if (Key == F.Windows) return F.Installed;
    // A face without a row keeps its original spelling and is left for Qt to match.
    return FaceName;
}

// Measures the text, places its cell box around the reference point, then either adds the outlines
// to an open path or paints them. Text is UTF-8, while Dx, when given, must hold one logical
// advance for each code point, not for each byte.
BOOL ExtTextOut(HDC DC, int32_t X, int32_t Y, UINT Options, const TRect* Rect, std::string_view Text, const int32_t* Dx) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    const QFont F = FontOf(*D);
    const QFontMetrics M(F);
    const QString S = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    // Splitting by code point keeps a character outside the 16-bit range as one item with one Dx
    // entry, where the QString holds two units.
    const QList<uint> Chars = S.toUcs4();
    std::vector<int32_t> Advance;
    int32_t Width = 0;
    if (Dx) {
        // Each advance is mapped by itself and then summed, so Width equals the distance the pen
        // moves when the characters are drawn.
        for (qsizetype I = 0; I < Chars.size(); ++I) Width += Advance.emplace_back(DeviceLengthX(D->S, Dx[I]));
    } else {
        Width = TextAdvance(F, S);
    }
    const int32_t Height = M.ascent() + M.descent();
    // With TA_UPDATECP the text starts at the current position, and X and Y are ignored.
    const bool UpdateCP = D->S.TextAlign & TA_UPDATECP;
    const TPoint P = ToDevice(D->S, UpdateCP ? D->S.CurPos : TPoint{X, Y});
    // The text's cell box relative to the reference point, before rotation.
    int32_t Left = 0, Top = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask and the result is compared
    // for equality; testing single bits would take centred text for right-aligned. Centring a
    // width of 50 gives Left = -25.
    const UINT HAlign = D->S.TextAlign & TA_CENTER;
    if (HAlign == TA_CENTER)
        Left = -Width / 2;
    else if (HAlign == TA_RIGHT)
        Left = -Width;
    // TA_BASELINE likewise contains the TA_BOTTOM bit. A Top of minus the ascent puts the baseline
    // exactly on the reference point.
    const UINT VAlign = D->S.TextAlign & TA_BASELINE;
    if (VAlign == TA_BASELINE)
        Top = -M.ascent();
    else if (VAlign == TA_BOTTOM)
        Top = -Height;

    if (QPainterPath* Path = RecordingPath(DC)) {
        QPainterPath Glyphs;
        // addText expects the baseline, which lies one ascent below the top of the cell.
        Glyphs.addText(Left, Top + M.ascent(), F, S);
        QTransform Place;
        // Qt applies the later step to the points first, so the text turns about its reference
        // point and is then moved to P. The angle is negated because escapement runs
        // counter-clockwise, while Qt turns clockwise with y pointing down.
        Place.translate(P.X, P.Y);
        Place.rotate(-EscapementOf(*D));
        Path->addPath(Place.map(Glyphs));
        return 1;
    }
    QPainter Painter(T.Image);
    // The clip is set before the translation because it would otherwise be shifted by the origin
    // along with the drawing.
    Painter.setClipRegion(T.Clip);
    Painter.translate(T.Origin.X, T.Origin.Y);
    QRect Opaque;
    if (Rect) {
        // The rectangle is filled and clipped before the painter is rotated, so it stays upright
        // even when the text is slanted.
        TRect R = ToDeviceRect(D->S, *Rect);
        Opaque = QRect(R.Left, R.Top, R.Width(), R.Height());
        if (Options & ETO_OPAQUE) Painter.fillRect(Opaque, QColor::fromRgb(ResolveColor(*D, D->S.BkColor, T.Mono)));
        // Intersecting keeps the DC's own clip in force; replacing it would let text escape that
        // region.
        if (Options & ETO_CLIPPED) Painter.setClipRect(Opaque, Qt::IntersectClip);
    }
    Painter.translate(P.X, P.Y);
    Painter.rotate(-EscapementOf(*D));
    // This fill follows the rotation, so the background box turns with the text. It is separate
    // from the ETO_OPAQUE rectangle, and both may be painted.
    if (D->S.BkMode == OPAQUE)
        Painter.fillRect(QRect(Left, Top, Width, Height), QColor::fromRgb(ResolveColor(*D, D->S.BkColor, T.Mono)));
    Painter.setFont(F);
    Painter.setPen(QColor::fromRgb(ResolveColor(*D, D->S.TextColor, T.Mono)));
    if (Dx) {
        // The pen starts at the aligned left edge and moves by the given advances instead of the
        // font's own widths.
        int32_t PenX = Left;
        for (qsizetype I = 0; I < Chars.size(); ++I) {
            const char32_t C = Chars[I];
            Painter.drawText(QPoint(PenX, Top + M.ascent()), QString::fromUcs4(&C, 1));
            PenX += Advance[static_cast<size_t>(I)];
        }
    } else {
        Painter.drawText(QPoint(Left, Top + M.ascent()), S);
    }
    // The painter must finish with the image before the target is handed to EndTarget.
    Painter.end();
    // Marks the bounds of the whole clip, not the text box, since slanted or overhanging glyphs
    // can reach outside that box.
    T.Dirty |= T.Clip.boundingRect();
    EndTarget(T);
    if (UpdateCP) {
        // The current position moves along the text's direction by its width.
        const double Rad = EscapementOf(*D) * M_PI / 180.0;
        // The sine is subtracted because y grows downwards: a width of 100 at 90 degrees ends 100
        // pixels above P with X unchanged.
        TPoint End{P.X + static_cast<int32_t>(std::lround(Width * std::cos(Rad))),
                   P.Y - static_cast<int32_t>(std::lround(Width * std::sin(Rad)))};
        // The position is stored in logical units, because the next call sends it through ToDevice
        // again.
        if (HAlign == TA_LEFT) D->S.CurPos = ToLogical(D->S, End);
    }
    return 1;
}

// Without a rectangle or advances, the text is drawn in one piece with the font's own spacing.
BOOL TextOut(HDC DC, int32_t X, int32_t Y, std::string_view Text) { return ExtTextOut(DC, X, Y, 0, nullptr, Text, nullptr); }

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Metrics) return 0;
    const QFont F = FontOf(*D);
    const TFontFigures M = FontFigures(F);
    TEXTMETRIC& TM = *Metrics;
    // Clears the caller's structure first, so fields not set below do not keep old contents.
    TM = TEXTMETRIC();
    TM.tmAscent = M.Ascent;
    TM.tmDescent = M.Descent;
    TM.tmHeight = TM.tmAscent + TM.tmDescent;
    // Internal leading is the part of the cell beyond the em: ascent 12 and descent 3 with a 12
    // pixel font leave 3. It is held at zero for fonts whose cell is smaller than the em.
    TM.tmInternalLeading = std::max(0, TM.tmHeight - F.pixelSize());
    TM.tmExternalLeading = std::max(0, M.Leading);
    TM.tmAveCharWidth = M.AverageWidth;
    TM.tmMaxCharWidth = M.MaxWidth;
    TM.tmWeight = F.weight();
    // These fields report what the LOGFONT asked for. Its weight replaces the QFont's, which was
    // limited to 100 through 900, so a request for 1000 is reported as 1000.
    if (TGdiObject* O = FindObject(D->S.Font, OBJ_FONT)) {
        TM.tmItalic = O->Font.lfItalic;
        TM.tmUnderlined = O->Font.lfUnderline;
        TM.tmStruckOut = O->Font.lfStrikeOut;
        TM.tmCharSet = O->Font.lfCharSet;
        TM.tmWeight = O->Font.lfWeight == 0 ? FW_NORMAL : O->Font.lfWeight;
    }
    // Outline fonts (every font the face-name table maps to) carry the TrueType bit.
    TM.tmPitchAndFamily = static_cast<BYTE>((M.FixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                            (M.Outline ? TMPF_VECTOR | TMPF_TRUETYPE : 0) |
                                            (M.FixedPitch ? FF_MODERN : FF_SWISS));
    return 1;
}

// The extra is in logical units and takes effect when FontOf next builds its key. Failure returns
// the lowest 32-bit value because zero and negative extras are ordinary results.
int32_t SetTextCharacterExtra(HDC DC, int32_t Extra) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return static_cast<int32_t>(0x80000000);
    const int32_t Old = D->S.CharExtra;
    D->S.CharExtra = Extra;
    return Old;
}

int32_t GetTextCharacterExtra(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    return D ? D->S.CharExtra : static_cast<int32_t>(0x80000000);
}

// Takes the width from TextAdvance and the height from ascent plus descent, as ExtTextOut does
// without Dx, so the result matches the background box painted there.
BOOL GetTextExtentPoint32(HDC DC, std::string_view Text, TSize* Size) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Size) return 0;
    const QFont F = FontOf(*D);
    const QFontMetrics M(F);
    *Size = {TextAdvance(F, QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()))), M.ascent() + M.descent()};
    return 1;
}

// Returns a copy that stays usable after the lock is released; an unknown DC gives Qt's default
// font.
QFont GetDCFont(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    return D ? FontOf(*D) : QFont();
}

BOOL GetCharWidth(HDC DC, UINT First, UINT Last, int32_t* Widths) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    // Widths must have room for Last - First + 1 values: 65 to 90 writes 26.
    if (!D || !Widths || Last < First) return 0;
    const QFontMetrics M(FontOf(*D));
    for (UINT C = First; C <= Last; ++C) {
        const char32_t Ch = static_cast<char32_t>(C);
        // The codes are taken as Unicode code points, and each is measured alone, without kerning
        // against a neighbour.
        Widths[C - First] = M.horizontalAdvance(QString::fromUcs4(&Ch, 1));
    }
    return 1;
}

// Gives the face the LOGFONT asked for, not the installed one that draws it, so a Tahoma font
// still answers "Tahoma". An unknown DC or a missing font gives an empty string.
std::string GetTextFace(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return {};
    TGdiObject* O = FindObject(D->S.Font, OBJ_FONT);
    return O ? std::string(O->Font.lfFaceName) : std::string();
}
