/*
 * Implements text entry in two layers. The base builds selection, clipboard and length limiting
 * from a few primitives that a descendant supplies, and TEdit supplies them over its own copy of
 * the text, selection start and selection length. That copy answers every query, with or without a
 * widget. Program changes go through StoreText or SetSelection and then PushToWidget, while the
 * user's edits come back through the QLineEdit signals, which are ignored while the control itself
 * is writing to the widget.
 */
#include "ui/StdCtrlsEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>

using StdCtrlsText::FromQ;
using StdCtrlsText::ToQ;

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TQtControl(AOwner) {
    FWidth = 121;
    FHeight = 21;
    FColor = clWindow;
    FParentColor = false;
}

void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }

void TCustomEdit::SetReadOnly(bool Value) { FReadOnly = Value; }

void TCustomEdit::Change() {
    // Set before the event, so an OnChange handler can clear it again.
    FModified = true;
    if (OnChange) OnChange(this);
}

QString TCustomEdit::Limited(const QString& Value, int Replaced) const {
    if (FMaxLength <= 0) return Value;
    // Room is the limit less the characters that stay: with a limit of 10, a text of 8 and 3
    // replaced, 5 fit. It is held at 0 because QString::left returns the whole string for a
    // negative count.
    const qsizetype Room = std::max<qsizetype>(0, FMaxLength - (EditText().size() - Replaced));
    return Value.left(Room);
}

void TCustomEdit::SetSelStart(int Value) {
    SetSelection(std::clamp(Value, 0, static_cast<int>(EditText().size())), 0);
}

void TCustomEdit::SetSelLength(int Value) {
    const int Start = SelStart();
    // The start must lie within the text, or the upper bound of the clamp would be negative.
    SetSelection(Start, std::clamp(Value, 0, static_cast<int>(EditText().size()) - Start));
}

std::string TCustomEdit::SelText() const { return FromQ(EditText().mid(SelStart(), SelLength())); }

void TCustomEdit::SetSelText(const std::string& Value) { ReplaceSelection(Limited(ToQ(Value), SelLength())); }

void TCustomEdit::SelectAll() { SetSelection(0, static_cast<int>(EditText().size())); }

void TCustomEdit::CopyToClipboard() const {
    if (SelLength() > 0) QGuiApplication::clipboard()->setText(EditText().mid(SelStart(), SelLength()));
}

void TCustomEdit::CutToClipboard() {
    // Read-only is tested here and in PasteFromClipboard because SetSelText, which both end in,
    // does not test it.
    if (FReadOnly || SelLength() == 0) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (FReadOnly) return;
    SetSelText(FromQ(QGuiApplication::clipboard()->text()));
}

// ---- TEdit ----

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TEdit::~TEdit() = default;

QWidget* TEdit::MakeWidget() {
    auto* E = new QLineEdit;
    QObject::connect(E, &QLineEdit::textEdited, SignalContext(), [this](const QString& V) { WidgetTextEdited(V); });
    QObject::connect(E, &QLineEdit::selectionChanged, SignalContext(), [this] { WidgetSelectionChanged(); });
    QObject::connect(E, &QLineEdit::cursorPositionChanged, SignalContext(), [this] { WidgetSelectionChanged(); });
    E->setFrame(true);
    // The signals are already connected, and setText moves the caret to the end. Without the guard
    // WidgetSelectionChanged could overwrite the stored selection before it is applied below.
    TWidgetUpdate Guard(*this);
    E->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    E->setReadOnly(FReadOnly);
    E->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    E->setText(ToQ(FText));
    if (FSelLength > 0) E->setSelection(FSelStart, FSelLength); else E->setCursorPosition(FSelStart);
    return E;
}

std::string TEdit::GetText() const { return FText; }

QString TEdit::EditText() const { return ToQ(FText); }

// Changes only the stored copy; the caller pushes it to the widget where needed and calls Change.
void TEdit::StoreText(const QString& Value, int Caret) {
    FText = FromQ(Value);
    FSelStart = Caret;
    FSelLength = 0;
}

void TEdit::PushToWidget() {
    auto* E = static_cast<QLineEdit*>(HostedWidget());
    if (!E) return;
    TWidgetUpdate Guard(*this);
    const QString T = ToQ(FText);
    // Setting equal text again would clear the line edit's undo history, so a mere selection
    // change leaves the text alone.
    if (E->text() != T) E->setText(T);
    if (FSelLength > 0) E->setSelection(FSelStart, FSelLength); else E->setCursorPosition(FSelStart);
}

void TEdit::SetTextValue(const std::string& Value) {
    const QString Old = ToQ(FText);
    // The whole old text counts as replaced, so the new one may use the full limit. The caret goes
    // to the start even if the text turns out the same, but Change runs only on a difference.
    StoreText(Limited(ToQ(Value), static_cast<int>(Old.size())), 0);
    PushToWidget();
    if (ToQ(FText) != Old) Change();
}

void TEdit::SetSelection(int Start, int Length) {
    FSelStart = Start;
    FSelLength = Length;
    PushToWidget();
}

void TEdit::ReplaceSelection(const QString& Value) {
    QString T = ToQ(FText);
    // Works on the QString because positions count UTF-16 units, not bytes of FText. Replacing 3
    // characters at 2 in "abcdef" with "XY" gives "abXYf" and the caret at 4.
    T.replace(FSelStart, FSelLength, Value);
    StoreText(T, FSelStart + static_cast<int>(Value.size()));
    PushToWidget();
    Change();
}

void TEdit::SetMaxLength(int Value) {
    TCustomEdit::SetMaxLength(Value);
    if (auto* E = static_cast<QLineEdit*>(HostedWidget())) {
        TWidgetUpdate Guard(*this);
        E->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    }
    // The stored text is cut separately, since the guard hides the widget's own cut and there may
    // be no widget.
    const QString T = ToQ(FText);
    if (FMaxLength > 0 && T.size() > FMaxLength) {
        StoreText(T.left(FMaxLength), 0);
        PushToWidget();
        Change();
    }
}

void TEdit::SetReadOnly(bool Value) {
    TCustomEdit::SetReadOnly(Value);
    if (auto* E = static_cast<QLineEdit*>(HostedWidget())) E->setReadOnly(Value);
}

void TEdit::SetPasswordChar(char Value) {
    FPasswordChar = Value;
    if (auto* E = static_cast<QLineEdit*>(HostedWidget()))
        E->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::WidgetTextEdited(const QString& Value) {
    if (WidgetUpdating()) return;
    auto* E = static_cast<QLineEdit*>(HostedWidget());
    // The widget already shows this text, so nothing is pushed back.
    StoreText(Value, E ? E->cursorPosition() : 0);
    Change();
}

void TEdit::WidgetSelectionChanged() {
    auto* E = static_cast<QLineEdit*>(HostedWidget());
    if (WidgetUpdating() || !E) return;
    if (E->hasSelectedText()) {
        FSelStart = E->selectionStart();
        FSelLength = static_cast<int>(E->selectedText().size());
    } else {
        // QLineEdit gives -1 as the selection start when nothing is selected, so the caret
        // position is used.
        FSelStart = E->cursorPosition();
        FSelLength = 0;
    }
}
