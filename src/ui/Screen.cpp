/*
 * Answers questions about the desktop from Qt's screens and tracks the forms, the active form and
 * control, and the application's cursor. Sizes are asked of Qt on each call, with a fixed desktop
 * as the fallback. Monitor queries rebuild FMonitors first, so a TMonitor pointer is good only
 * until the next such query. Forms are added and removed through private methods open to
 * TCustomForm; the list does not own them.
 */
#include "ui/Screen.h"

#include "platform/win/Gdi.h"
#include "rtl/StringList.h"
#include "ui/Form.h"
#include "ui/GraphicsObjects.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ScreenImpl {

// Built on first use, which the initialiser of Screen below brings about during static
// initialisation. An application object may not exist yet, so methods check for one before they
// use Qt.
TScreen& Instance() {
    static TScreen S(nullptr);
    return S;
}

TRect ToRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

// The offscreen and headless cases without a screen answer a plain 1024 x 768 desktop.
QScreen* Primary() { return QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr; }

// True while SetCursor has an entry on Qt's stack of override cursors; it keeps that to one entry
// at most.
bool GOverrideCursor = false;

}  // namespace ScreenImpl

TScreen* Screen = &ScreenImpl::Instance();

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

int TScreen::Width() const {
    QScreen* S = ScreenImpl::Primary();
    return S ? S->geometry().width() : 1024;
}

int TScreen::Height() const {
    QScreen* S = ScreenImpl::Primary();
    return S ? S->geometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* S = ScreenImpl::Primary();
    return S ? ScreenImpl::ToRect(S->availableGeometry()) : Rect(0, 0, 1024, 768);
}

TRect TScreen::DesktopRect() const {
    QScreen* S = ScreenImpl::Primary();
    return S ? ScreenImpl::ToRect(S->virtualGeometry()) : Rect(0, 0, 1024, 768);
}

// Destroys the earlier TMonitor objects and builds new ones. It can be const because FMonitors is
// mutable.
void TScreen::RefreshMonitors() const {
    FMonitors.clear();
    QScreen* PrimaryScreen = ScreenImpl::Primary();
    if (!PrimaryScreen) {
        auto M = std::make_unique<TMonitor>();
        M->Primary = true;
        M->BoundsRect = M->WorkareaRect = Rect(0, 0, 1024, 768);
        FMonitors.push_back(std::move(M));
        return;
    }
    int N = 0;
    for (QScreen* S : QGuiApplication::screens()) {
        auto M = std::make_unique<TMonitor>();
        M->MonitorNum = N++;
        M->Primary = S == PrimaryScreen;
        M->BoundsRect = ScreenImpl::ToRect(S->geometry());
        M->WorkareaRect = ScreenImpl::ToRect(S->availableGeometry());
        FMonitors.push_back(std::move(M));
    }
}

int TScreen::MonitorCount() const {
    RefreshMonitors();
    return static_cast<int>(FMonitors.size());
}

TMonitor* TScreen::Monitors(int Index) const {
    RefreshMonitors();
    if (Index < 0 || Index >= static_cast<int>(FMonitors.size())) throw EListError(SListIndexError, {Index});
    return FMonitors[static_cast<size_t>(Index)].get();
}

TMonitor* TScreen::MonitorFromPoint(TPoint P) const {
    RefreshMonitors();
    // The monitor holding the point wins. A point outside them all gets the primary one, not the
    // nearest: with a single 1024 x 768 monitor, (2000, 100) still returns it.
    for (auto& M : FMonitors)
        if (M->BoundsRect.Contains(P)) return M.get();
    for (auto& M : FMonitors)
        if (M->Primary) return M.get();
    return FMonitors.empty() ? nullptr : FMonitors.front().get();
}

TCustomForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount()) throw EListError(SListIndexError, {Index});
    return FForms[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    // The active control goes with its form; no other form is made active here.
    if (FActiveForm == Form) {
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    FActiveForm = Form;
    FActiveControl = Form ? Form->ActiveControl() : nullptr;
}

void TScreen::SetActiveControl(TWinControl* Control) { FActiveControl = Control; }

TFont* TScreen::MenuFont() {
    // One TFont serves all calls, so a pointer kept by a caller sees the new handle after the next
    // call.
    if (!FMenuFont) FMenuFont = std::make_unique<TFont>();
    NONCLIENTMETRICS Metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0);
    const HFONT Font = CreateFontIndirect(Metrics.lfMenuFont);
    FMenuFont->SetHandle(Font);
    return FMenuFont.get();
}

TStringList& TScreen::Fonts() {
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        // Set before the first Add, so that names go in sorted and repeated families are dropped.
        FFonts->SetSorted(true);
        FFonts->SetDuplicates(dupIgnore);
        if (QCoreApplication::instance())
            for (const QString& Family : QFontDatabase::families()) FFonts->Add(Family.toStdString());
    }
    return *FFonts;
}

void TScreen::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    if (!QCoreApplication::instance()) return;
    if (Value == crDefault) {
        if (ScreenImpl::GOverrideCursor) QGuiApplication::restoreOverrideCursor();
        ScreenImpl::GOverrideCursor = false;
        return;
    }
    const QCursor Shape = CursorToQt(GetCursorForId(Value));
    // Qt stacks override cursors. The first shape is pushed, a second replaces it, and crDefault
    // pops it, so going from default through two shapes and back needs a single restore.
    if (ScreenImpl::GOverrideCursor)
        QGuiApplication::changeOverrideCursor(Shape);
    else
        QGuiApplication::setOverrideCursor(Shape);
    ScreenImpl::GOverrideCursor = true;
}
