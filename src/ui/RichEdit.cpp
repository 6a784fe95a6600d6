/*
 * Connects a memo to formatted text in a QTextDocument. Text set through the lines object is tried
 * as RTF first and falls back to the plain memo path. TTextAttributes keeps no format of its own:
 * its getters look at the edit's cursor on each call and its setters merge a format holding only
 * the properties to change.
 */
#include "ui/RichEdit.h"

#include "platform/win/Gdi.h"
#include "ui/RichEditRtf.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace RichEditImpl {

// Lines of a rich edit: text that starts like rich text and reads as such is shown formatted,
// everything else as plain text.
class TRichEditStrings : public TMemoStrings {
public:
    using TMemoStrings::TMemoStrings;
    const char* ClassName() const override { return "TRichEditStrings"; }
    void SetText(std::string_view Value) override {
        // ReadRtfDocument refuses text before it touches the document, so the plain path below
        // starts from unchanged contents.
        if (IsRtfText(Value) && ReadRtfDocument(Value, FMemo.Document())) {
            FMemo.SetSelStart(0);
            return;
        }
        TMemoStrings::SetText(Value);
    }
};

}  // namespace RichEditImpl

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), FSelAttributes(std::make_unique<TTextAttributes>(*this)) {
    SetLinesObject(std::make_unique<RichEditImpl::TRichEditStrings>(*this));
}

TCustomRichEdit::~TCustomRichEdit() = default;

// ---- TTextAttributes ----

namespace RichEditImpl {

QTextCharFormat SelectionFormat(QTextCursor& C) {
    if (!C.hasSelection()) return C.charFormat();
    // The format of the selection's first character.
    QTextCursor First(C.document());
    // Qt's charFormat describes the character before the position, hence the + 1: for a selection
    // from 5 to 9, position 6 gives the format of character 5.
    First.setPosition(C.selectionStart() + 1);
    return First.charFormat();
}

}  // namespace RichEditImpl

TColor TTextAttributes::Color() const {
    const QTextCharFormat F = RichEditImpl::SelectionFormat(FEdit.Cursor());
    // Text without a colour of its own shows in the control's font colour.
    if (!F.hasProperty(QTextFormat::ForegroundBrush)) return FEdit.Font()->Color();
    const QColor C = F.foreground().color();
    return static_cast<TColor>(RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue())));
}

void TTextAttributes::SetColor(TColor Value) {
    const COLORREF R = ColorToRGB(Value);
    QTextCharFormat F;
    F.setForeground(QColor(GetRValue(R), GetGValue(R), GetBValue(R)));
    FEdit.Cursor().mergeCharFormat(F);
}

TFontStyles TTextAttributes::Style() const {
    const QTextCharFormat F = RichEditImpl::SelectionFormat(FEdit.Cursor());
    TFontStyles S;
    if (F.fontWeight() >= QFont::Bold) S.Include(fsBold);
    if (F.fontItalic()) S.Include(fsItalic);
    if (F.fontUnderline()) S.Include(fsUnderline);
    if (F.fontStrikeOut()) S.Include(fsStrikeOut);
    return S;
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    QTextCharFormat F;
    // All four properties are set, including the false ones, because a merge leaves absent
    // properties alone and a style could then not be turned off.
    F.setFontWeight(Value.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    F.setFontItalic(Value.Contains(fsItalic));
    F.setFontUnderline(Value.Contains(fsUnderline));
    F.setFontStrikeOut(Value.Contains(fsStrikeOut));
    FEdit.Cursor().mergeCharFormat(F);
}

std::string TTextAttributes::Name() const {
    const QTextCharFormat F = RichEditImpl::SelectionFormat(FEdit.Cursor());
    const QStringList Families = F.fontFamilies().toStringList();
    return Families.isEmpty() ? FEdit.Font()->Name() : StdCtrlsText::FromQ(Families.first());
}

void TTextAttributes::SetName(const std::string& Value) {
    QTextCharFormat F;
    F.setFontFamilies({StdCtrlsText::ToQ(MapFaceName(Value))});
    FEdit.Cursor().mergeCharFormat(F);
}

int TTextAttributes::Size() const {
    const QTextCharFormat F = RichEditImpl::SelectionFormat(FEdit.Cursor());
    // The point size is 0 when the text has none of its own, and then the control's font counts.
    // Fractions are rounded: 10.5 gives 11.
    return F.fontPointSize() > 0 ? static_cast<int>(std::lround(F.fontPointSize())) : FEdit.Font()->Size();
}

void TTextAttributes::SetSize(int Value) {
    QTextCharFormat F;
    F.setFontPointSize(Value);
    FEdit.Cursor().mergeCharFormat(F);
}
