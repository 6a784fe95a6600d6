/*
 * Keeps a memo's text in a QTextDocument that the control owns, so text, lines and selection work
 * with or without a widget. TMemoStrings stores no text of its own: it reads and edits the
 * document's blocks, one block to a line. TCustomMemo shows the document in a QTextEdit and
 * listens to its signals to hold MaxLength and to report changes. The selection lives in FCursor,
 * which is pushed to the editor after changes from code and copied back when the user moves the
 * caret.
 */
#include "ui/StdCtrlsMemo.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

using StdCtrlsText::FromQ;
using StdCtrlsText::ToQ;

namespace StdCtrlsMemoImpl {

// LF for CR LF and for a lone CR.
QString MemoLineEnds(QString S) {
    // The pair must go first: replacing lone CRs before it would turn "a\r\nb" into "a\n\nb", with
    // an extra empty line.
    S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return S;
}

// Text read from a file: UTF-8 when it is valid, otherwise Latin-1 (every byte a character).
QString MemoDecode(std::string_view Bytes) {
    QStringDecoder Decoder(QStringDecoder::Utf8);
    // The decoder returns a lazy result, and turning it into a QString is what runs the decoding.
    // hasError therefore has meaning only after this line. The bytes E9 74 are not valid UTF-8 and
    // come out as the Latin-1 text "ét".
    QString S = Decoder(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    if (Decoder.hasError()) S = QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    return S;
}

}  // namespace StdCtrlsMemoImpl

// ---- TMemoStrings ----

void TMemoStrings::CheckIndex(int Index, int Limit) const {
    // Limit is inclusive: Count() - 1 where the line must exist, Count() for Insert, which may
    // also append.
    if (Index < 0 || Index > Limit) throw EStringListError(SListIndexError, {Index});
}

int TMemoStrings::Count() const {
    const QTextDocument& D = FMemo.Document();
    if (D.isEmpty()) return 0;
    int N = D.blockCount();
    // A line end at the end of the text opens an empty last block that is not a line: "a\nb\n" has
    // three blocks but two lines, and "a\nb" has two of both.
    if (D.lastBlock().text().isEmpty()) --N;
    return N;
}

std::string TMemoStrings::Get(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FromQ(FMemo.Document().findBlockByNumber(Index).text());
}

void TMemoStrings::Put(int Index, const std::string& S) {
    TCustomMemo::TWidgetUpdate Guard(FMemo);
    CheckIndex(Index, Count() - 1);
    QTextCursor C(FMemo.Document().findBlockByNumber(Index));
    // Selects the line without its line end, so the insertion replaces just the text. Line ends
    // inside S split it: putting "x\ny" adds a line.
    C.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    C.insertText(StdCtrlsMemoImpl::MemoLineEnds(ToQ(S)));
}

void TMemoStrings::Insert(int Index, const std::string& S) {
    TCustomMemo::TWidgetUpdate Guard(FMemo);
    const int N = Count();
    CheckIndex(Index, N);
    QTextDocument& D = FMemo.Document();
    const QString Line = StdCtrlsMemoImpl::MemoLineEnds(ToQ(S));
    if (Index < N) {
        QTextCursor C(D.findBlockByNumber(Index));
        C.insertText(Line + QLatin1Char('\n'));
        return;
    }
    QTextCursor C(&D);
    C.movePosition(QTextCursor::End);
    // Appending to "a" must first end that line, giving "a\nb\n"; "a\n" already ends with an empty
    // block and needs no extra line end.
    const bool EndsWithLineEnd = D.isEmpty() || D.lastBlock().text().isEmpty();
    C.insertText((EndsWithLineEnd ? QString() : QStringLiteral("\n")) + Line + QLatin1Char('\n'));
}

void TMemoStrings::Delete(int Index) {
    TCustomMemo::TWidgetUpdate Guard(FMemo);
    CheckIndex(Index, Count() - 1);
    QTextDocument& D = FMemo.Document();
    const QTextBlock B = D.findBlockByNumber(Index);
    QTextCursor C(&D);
    if (B.next().isValid()) {
        C.setPosition(B.position());
        C.setPosition(B.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line has no line end: the one before it goes with it.
        C.setPosition(Index > 0 ? B.position() - 1 : 0);
        C.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    C.removeSelectedText();
}

void TMemoStrings::Clear() {
    TCustomMemo::TWidgetUpdate Guard(FMemo);
    QTextCursor C(&FMemo.Document());
    C.select(QTextCursor::Document);
    C.removeSelectedText();
}

void TMemoStrings::SetText(std::string_view Value) {
    FMemo.SetText(FromQ(StdCtrlsMemoImpl::MemoDecode(Value)));
}

void TMemoStrings::SetUpdateState(bool Updating) {
    if (Updating) {
        ++FMemo.FUpdating;
        return;
    }
    // Updates nest, so only the outermost end reports, and it makes one Change call however many
    // edits came in between.
    if (--FMemo.FUpdating == 0 && FMemo.FChangedWhileUpdating) {
        FMemo.FChangedWhileUpdating = false;
        FMemo.Change();
    }
}

// ---- TCustomMemo ----

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FDocument(std::make_unique<QTextDocument>()),
      FCursor(std::make_unique<QTextCursor>(FDocument.get())), FLines(std::make_unique<TMemoStrings>(*this)) {
    FWidth = 185;
    FHeight = 89;
    QObject::connect(FDocument.get(), &QTextDocument::contentsChanged, SignalContext(), [this] { DocumentChanged(); });
    // Qt emits contentsChange before contentsChanged, so DocumentChanged finds the place and size
    // of the latest insertion here.
    QObject::connect(FDocument.get(), &QTextDocument::contentsChange, SignalContext(),
                     [this](int Position, int, int Added) {
                         FLastChangePos = Position;
                         FLastChangeAdded = Added;
                     });
}

TCustomMemo::~TCustomMemo() {
    // The widget shows the document: it goes first.
    DestroyHandle();
}

QWidget* TCustomMemo::MakeWidget() {
    auto* E = new QTextEdit;
    // The editor does not take ownership of the document, so text and formatting outlive the
    // widget.
    E->setDocument(FDocument.get());
    E->setAcceptRichText(AcceptsRichText());
    E->setTextCursor(*FCursor);
    auto Sync = [this] {
        // Copies the user's caret and selection into FCursor. It is skipped during updates from
        // code, where FCursor is the source and the editor may still hold an older selection.
        if (auto* W = static_cast<QTextEdit*>(HostedWidget()); W && !WidgetUpdating()) *FCursor = W->textCursor();
    };
    QObject::connect(E, &QTextEdit::cursorPositionChanged, SignalContext(), Sync);
    QObject::connect(E, &QTextEdit::selectionChanged, SignalContext(), Sync);
    ApplyWidgetOptionsTo(E);
    return E;
}

void TCustomMemo::ApplyWidgetOptions() {
    if (auto* E = static_cast<QTextEdit*>(HostedWidget())) ApplyWidgetOptionsTo(E);
}

// Takes the editor as a parameter because MakeWidget calls it before handing the new widget over.
void TCustomMemo::ApplyWidgetOptionsTo(QTextEdit* E) {
    E->setReadOnly(FReadOnly);
    E->setLineWrapMode(FWordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    const bool V = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool H = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    E->setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    E->setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool Value) {
    FWordWrap = Value;
    ApplyWidgetOptions();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    ApplyWidgetOptions();
}

void TCustomMemo::SetReadOnly(bool Value) {
    TCustomEdit::SetReadOnly(Value);
    ApplyWidgetOptions();
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    // Starts from the current option so that its other settings survive. The option belongs to the
    // document, so this needs no widget.
    QTextOption O = FDocument->defaultTextOption();
    O.setAlignment(Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    FDocument->setDefaultTextOption(O);
}

void TCustomMemo::DocumentChanged() {
    // characterCount includes the final block separator, hence the - 1. With MaxLength 5,
    // inserting "xyz" at position 1 of "abcd" gives 7 characters and an Excess of 2; positions 2
    // to 4 are removed, leaving "axbcd".
    const int Excess = FDocument->characterCount() - 1 - FMaxLength;
    if (FMaxLength > 0 && !WidgetUpdating() && Excess > 0 && FLastChangeAdded > 0) {
        // The user may not type past MaxLength: the end of what came in goes again.
        TWidgetUpdate Guard(*this);
        QTextCursor C(FDocument.get());
        C.setPosition(FLastChangePos + FLastChangeAdded - std::min(Excess, FLastChangeAdded));
        C.setPosition(FLastChangePos + FLastChangeAdded, QTextCursor::KeepAnchor);
        C.removeSelectedText();
    }
    if (FUpdating > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    Change();
}

std::string TCustomMemo::GetText() const {
    QString S = FDocument->toPlainText();
    // The document counts a line end as one character but this text has two, so SelStart and
    // SelLength are not offsets into it.
    S.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(S);
}

void TCustomMemo::SetTextValue(const std::string& Value) {
    const QString S = StdCtrlsMemoImpl::MemoLineEnds(ToQ(Value));
    {
        // One edit block: one change for the whole replacement.
        TWidgetUpdate Guard(*this);
        QTextCursor C(FDocument.get());
        C.beginEditBlock();
        C.select(QTextCursor::Document);
        C.removeSelectedText();
        // Clears the character format the cursor would otherwise carry over from the removed text.
        C.setCharFormat(QTextCharFormat());
        // The old text is already gone, so the count passed to Limited is 0.
        C.insertText(Limited(S, static_cast<int>(FDocument->characterCount() - 1)));
        C.endEditBlock();
    }
    SetSelection(0, 0);
}

QString TCustomMemo::EditText() const { return FDocument->toPlainText(); }

int TCustomMemo::SelStart() const { return FCursor->selectionStart(); }

// selectionStart is the smaller end whichever way the user dragged, so the length is not negative.
int TCustomMemo::SelLength() const { return FCursor->selectionEnd() - FCursor->selectionStart(); }

void TCustomMemo::SetSelection(int Start, int Length) {
    FCursor->setPosition(Start);
    FCursor->setPosition(Start + Length, QTextCursor::KeepAnchor);
    if (auto* E = static_cast<QTextEdit*>(HostedWidget())) {
        TWidgetUpdate Guard(*this);
        E->setTextCursor(*FCursor);
    }
}

void TCustomMemo::ReplaceSelection(const QString& Value) {
    {
        TWidgetUpdate Guard(*this);
        // insertText replaces the selected text and leaves the cursor behind the insertion with
        // nothing selected; the editor is then given that cursor.
        FCursor->insertText(StdCtrlsMemoImpl::MemoLineEnds(Value));
    }
    if (auto* E = static_cast<QTextEdit*>(HostedWidget())) {
        TWidgetUpdate Guard(*this);
        E->setTextCursor(*FCursor);
    }
}
