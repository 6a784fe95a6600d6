// DrawText/DrawTextEx: prefix characters, line breaks, word wrapping, tab expansion, ellipses,
// alignment within the rectangle and the calculated rectangle.
#include "platform/win/GdiInternal.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace GdiDrawTextImpl {

using namespace GdiImpl;

// One output line: its characters and the index of the character to underline (-1: none).
struct TLine {
    QString Text;
    qsizetype Underline = -1;
};

// Measures text for the wrapping, ellipsis and drawing steps, so that all of them agree on widths.
// It holds a reference to the font, which must outlive it.
struct TLayout {
    const QFont& F;
    bool ExpandTabs = false;
    int32_t TabWidth = 0;

    // Width of Text drawn from X = 0 (tabs jump to the next stop when expanded).
    int32_t Width(const QString& Text) const {
        if (!ExpandTabs || !Text.contains(u'\t')) return TextAdvance(F, Text);
        int32_t X = 0;
        const QStringList Parts = Text.split(u'\t');
        for (qsizetype I = 0; I < Parts.size(); ++I) {
            X += TextAdvance(F, Parts[I]);
            // A tab moves on to the next stop even from exactly on one: with stops every 40
            // pixels, 35 goes to 40 and 40 goes to 80. Without a tab width X stays put, which also
            // avoids dividing by zero.
            if (I + 1 < Parts.size()) X = TabWidth > 0 ? (X / TabWidth + 1) * TabWidth : X;
        }
        return X;
    }
};

// Removes prefix characters: "&&" becomes "&", "&x" becomes "x" and marks it for underlining.
TLine StripPrefix(const QString& S, bool Prefix) {
    TLine L;
    if (!Prefix) {
        L.Text = S;
        return L;
    }
    for (qsizetype I = 0; I < S.size(); ++I) {
        if (S[I] == u'&') {
            // A single "&" at the very end has nothing to mark and is dropped.
            if (I + 1 >= S.size()) break;
            ++I;
            // Only the first marked character is underlined, and its index counts in the stripped
            // text: "A&&B &File" becomes "A&B File" with index 4.
            if (S[I] != u'&' && L.Underline < 0) L.Underline = L.Text.size();
        }
        L.Text += S[I];
    }
    return L;
}

// Breaks a line into lines no wider than Avail at spaces; a word wider than Avail stays whole
// unless BreakWords.
std::vector<TLine> WrapLine(const TLine& Line, int32_t Avail, bool BreakWords, const TLayout& Lay) {
    std::vector<TLine> Out;
    const QString& S = Line.Text;
    qsizetype Start = 0;
    while (true) {
        // The rest fits, or the line was empty; an empty line still yields one entry and so keeps
        // its height.
        if (Lay.Width(S.mid(Start)) <= Avail || Start >= S.size()) {
            TLine L{S.mid(Start), Line.Underline >= Start ? Line.Underline - Start : -1};
            Out.push_back(L);
            break;
        }
        // The longest run ending before a space that fits.
        qsizetype Break = -1;
        // With equal characters and room for eight, "one two three" fits up to the spaces at 3 and
        // 7, so the break is at 7 and the lines are "one two" and "three".
        for (qsizetype I = Start; I < S.size(); ++I) {
            if (S[I] != u' ') continue;
            if (Lay.Width(S.mid(Start, I - Start)) <= Avail)
                Break = I;
            else
                break;
        }
        qsizetype End, Next;
        if (Break > Start) {
            End = Break;
            // The spaces at the break belong to neither line.
            Next = Break;
            while (Next < S.size() && S[Next] == u' ') ++Next;
        } else if (BreakWords) {
            // Takes at least one character even if it is too wide, or Start would never advance
            // and the loop would not end.
            End = Start + 1;
            while (End < S.size() && Lay.Width(S.mid(Start, End + 1 - Start)) <= Avail) ++End;
            Next = End;
        } else {
            // Searching from Start + 1 guarantees progress when the line begins with a space.
            End = S.indexOf(u' ', Start + 1);
            if (End < 0) End = S.size();
            Next = End;
            while (Next < S.size() && S[Next] == u' ') ++Next;
        }
        // The underline index is made relative to the new line, and is dropped if it lies outside
        // it.
        TLine L{S.mid(Start, End - Start), (Line.Underline >= Start && Line.Underline < End) ? Line.Underline - Start : -1};
        Out.push_back(L);
        if (Next >= S.size()) break;
        Start = Next;
    }
    return Out;
}

const QString Dots = QStringLiteral("...");

// Cuts characters from the end (or whole words) until the text and "..." fit.
QString EndEllipsis(const QString& S, int32_t Avail, bool Words, const TLayout& Lay) {
    if (Lay.Width(S) <= Avail) return S;
    QString Head = S;
    while (!Head.isEmpty()) {
        if (Words) {
            qsizetype Space = Head.lastIndexOf(u' ');
            // By words, "alpha beta gamma" is tried as "alpha beta..." and then "alpha...". A
            // single remaining word goes entirely.
            Head = Space > 0 ? Head.left(Space) : QString();
        } else {
            Head.chop(1);
        }
        if (Lay.Width(Head + Dots) <= Avail) break;
    }
    // If nothing fits, the dots alone are returned, even when they are wider than Avail.
    return Head + Dots;
}

// Replaces characters before the last path component with "..." until the text fits.
QString PathEllipsis(const QString& S, int32_t Avail, const TLayout& Lay) {
    if (Lay.Width(S) <= Avail) return S;
    qsizetype Sep = std::max(S.lastIndexOf(u'\\'), S.lastIndexOf(u'/'));
    if (Sep < 0) return EndEllipsis(S, Avail, false, Lay);
    QString Head = S.left(Sep);
    // The tail keeps its separator, so "C:\docs\file.txt" is first shortened to
    // "C:\doc...\file.txt".
    const QString Tail = S.mid(Sep);
    while (!Head.isEmpty()) {
        Head.chop(1);
        if (Lay.Width(Head + Dots + Tail) <= Avail) return Head + Dots + Tail;
    }
    // Even the dots and the last component are too wide, so the end is cut too.
    return EndEllipsis(Dots + Tail, Avail, false, Lay);
}

}  // namespace GdiDrawTextImpl

using namespace GdiImpl;
using namespace GdiDrawTextImpl;

// Lays out the text in device pixels, then either writes its size to Rect (DT_CALCRECT) or draws
// it. Returns a height in device pixels, or 0 for an unknown DC, a null Rect or a DC that cannot
// be drawn on.
int32_t DrawTextEx(HDC DC, std::string_view Text, TRect* Rect, UINT Format, DRAWTEXTPARAMS* Params) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Rect) return 0;
    const QFont F = FontOf(*D);
    const QFontMetrics M(F);
    const int32_t LeftMargin = Params ? Params->iLeftMargin : 0, RightMargin = Params ? Params->iRightMargin : 0;
    int32_t TabChars = 8;
    // With DT_TABSTOP the second byte of Format holds the tab length in characters; a positive
    // iTabLength in Params overrides it.
    if (Format & DT_TABSTOP) TabChars = static_cast<int32_t>((Format >> 8) & 0xFF);
    if (Params && Params->iTabLength > 0) TabChars = Params->iTabLength;
    const bool ExpandTabs = Format & DT_EXPANDTABS;
    // The average width is costly to find; only tab stops need it.
    TLayout Lay{F, ExpandTabs, ExpandTabs ? TabChars * M.averageCharWidth() : 0};
    const bool Prefix = !(Format & DT_NOPREFIX);
    const bool Single = Format & DT_SINGLELINE;
    const TRect Dev = ToDeviceRect(D->S, *Rect);
    // The margins are subtracted as device pixels, without going through the mapping mode.
    const int32_t Avail = Dev.Width() - LeftMargin - RightMargin;

    QString S = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    // Counts code points of the whole input, before line breaks and prefixes are removed; a
    // surrogate pair counts once.
    if (Params) Params->uiLengthDrawn = static_cast<UINT>(S.toUcs4().size());
    QStringList Raw;
    if (Single) {
        S.remove(u'\r');
        S.remove(u'\n');
        Raw << S;
    } else {
        // The pair must be replaced before the lone "\r", or each "\r\n" would become two line
        // breaks.
        S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        S.replace(u'\r', u'\n');
        Raw = S.split(u'\n');
    }
    std::vector<TLine> Lines;
    for (const QString& R : Raw) {
        // Prefixes go before wrapping, so that they do not count towards the width.
        TLine L = StripPrefix(R, Prefix);
        if ((Format & DT_WORDBREAK) && !Single) {
            for (TLine& W : WrapLine(L, Avail, Format & DT_EDITCONTROL, Lay)) Lines.push_back(std::move(W));
        } else {
            Lines.push_back(std::move(L));
        }
    }
    for (TLine& L : Lines) {
        QString Cut = L.Text;
        if (Format & DT_PATH_ELLIPSIS)
            Cut = PathEllipsis(L.Text, Avail, Lay);
        else if (Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
            Cut = EndEllipsis(L.Text, Avail, (Format & DT_WORD_ELLIPSIS) != 0, Lay);
        if (Cut != L.Text) {
            if (L.Underline >= Cut.size() - Dots.size()) L.Underline = -1;
            L.Text = Cut;
        }
    }
    const int32_t LineHeight = M.ascent() + M.descent() + ((Format & DT_EXTERNALLEADING) ? std::max(0, M.leading()) : 0);
    const int32_t TextHeight = LineHeight * static_cast<int32_t>(Lines.size());
    // Measuring shapes the text: each line is measured once, for the rectangle and for its place.
    std::vector<int32_t> Widths;
    Widths.reserve(Lines.size());
    int32_t MaxWidth = 0;
    for (const TLine& L : Lines) MaxWidth = std::max(MaxWidth, Widths.emplace_back(Lay.Width(L.Text)));

    if (Format & DT_CALCRECT) {
        // The rectangle grows or shrinks to the text; the logical size follows the device size.
        TPoint TL = ToDevice(D->S, Rect->TopLeft());
        // Added up in device pixels and converted back, so the rectangle fits the text in any
        // mapping mode. Left and Top stay unchanged.
        TPoint BR = ToLogical(D->S, {TL.X + MaxWidth + LeftMargin + RightMargin, TL.Y + TextHeight});
        Rect->Right = BR.X;
        Rect->Bottom = BR.Y;
        return TextHeight;
    }

    int32_t Y = Dev.Top;
    if (Single && (Format & DT_VCENTER))
        Y = Dev.Top + (Dev.Height() - TextHeight) / 2;
    else if (Single && (Format & DT_BOTTOM))
        Y = Dev.Bottom - TextHeight;

    TTarget T;
    // Obtained only now, so DT_CALCRECT also works on a DC that refuses drawing, such as a screen
    // DC.
    if (!BeginTarget(*D, T)) return 0;
    QPainter Painter(T.Image);
    // Set before the translation because T.Clip is already in image coordinates; the rectangle
    // clipped to below is in the DC's device coordinates and needs it.
    Painter.setClipRegion(T.Clip);
    Painter.translate(T.Origin.X, T.Origin.Y);
    if (!(Format & DT_NOCLIP)) Painter.setClipRect(QRect(Dev.Left, Dev.Top, Dev.Width(), Dev.Height()), Qt::IntersectClip);
    Painter.setFont(F);
    const QColor TextColor = QColor::fromRgb(ResolveColor(*D, D->S.TextColor, T.Mono));
    const QColor BkColor = QColor::fromRgb(ResolveColor(*D, D->S.BkColor, T.Mono));
    Painter.setPen(TextColor);
    // Recording a path, the text's outlines go into it and nothing is drawn.
    QPainterPath* Path = RecordingPath(DC);
    const bool ShowUnderline = !(Format & DT_HIDEPREFIX) && !Path;
    const bool OnlyUnderline = Format & DT_PREFIXONLY;
    for (size_t LineNo = 0; LineNo < Lines.size(); ++LineNo) {
        const TLine& L = Lines[LineNo];
        const int32_t W = Widths[LineNo];
        int32_t X = Dev.Left + LeftMargin;
        if (Format & DT_CENTER)
            X = Dev.Left + LeftMargin + (Avail - W) / 2;
        else if (Format & DT_RIGHT)
            X = Dev.Right - RightMargin - W;
        // The background covers only the width of the line's text, not the whole rectangle.
        if (D->S.BkMode == OPAQUE && !OnlyUnderline && !Path) Painter.fillRect(QRect(X, Y, W, LineHeight), BkColor);
        if (!OnlyUnderline) {
            // Tab-separated parts start at their tab stops.
            const QStringList Parts = Lay.ExpandTabs ? L.Text.split(u'\t') : QStringList{L.Text};
            int32_t PX = 0;
            for (qsizetype I = 0; I < Parts.size(); ++I) {
                // A path takes the baseline as its position and drawStaticText the top edge, hence
                // the added ascent.
                if (Path)
                    Path->addText(QPointF(X + PX, Y + M.ascent()), F, Parts[I]);
                else
                    Painter.drawStaticText(QPoint(X + PX, Y), TextLayout(F, Parts[I]));
                // Measured from the start of the line, tab included, so the parts land on the same
                // stops that Width used. With stops every 40 pixels, a first part 15 wide puts the
                // next at 40.
                PX = Lay.Width(Parts.mid(0, I + 1).join(u'\t') + (I + 1 < Parts.size() ? QStringLiteral("\t") : QString()));
            }
        }
        if (ShowUnderline && L.Underline >= 0 && L.Underline < L.Text.size()) {
            // The underline starts where the text before the marked character ends, and lies one
            // pixel below the baseline row.
            const int32_t UX = X + Lay.Width(L.Text.left(L.Underline));
            const int32_t UW = TextAdvance(F, L.Text.mid(L.Underline, 1));
            Painter.fillRect(QRect(UX, Y + M.ascent() + 1, UW, 1), TextColor);
        }
        Y += LineHeight;
    }
    // The painter must be finished before EndTarget works on the same image.
    Painter.end();
    // The bounds of the whole clip count as changed, not just the text.
    T.Dirty |= T.Clip.boundingRect();
    EndTarget(T);
    // Y now lies below the text, so this is the distance from the top of the rectangle to the
    // text's bottom: height 20 with a 14 pixel line centred starts at 3 and returns 17.
    if (Single && (Format & (DT_VCENTER | DT_BOTTOM))) return Y - Dev.Top;
    return TextHeight;
}

// Without Params the margins are 0 and the tab length comes from Format, or is 8.
int32_t DrawText(HDC DC, std::string_view Text, TRect* Rect, UINT Format) {
    return DrawTextEx(DC, Text, Rect, Format, nullptr);
}
