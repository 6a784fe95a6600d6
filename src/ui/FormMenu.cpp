// A form's menu bar: a Qt menu bar across the top of the form's window, built from the form's
// TMainMenu. The client area (and so the alignment of the controls) starts below it.
#include "ui/Form.h"

#include "ui/Menus.h"

#include <QMenuBar>
#include <QWidget>

#include <algorithm>

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    if (FMenu) {
        std::erase(FMenu->FForms, this);
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (FMenu) {
        FMenu->FForms.push_back(this);
        FMenu->FreeNotification(this);
    }
    RefreshMenuBar();
}

void TCustomForm::RefreshMenuBar() {
    if (FMenuBar) {
        // The old bar may be running the handler that changed the menu: it goes once that is over.
        FMenuBar->hide();
        FMenuBar->deleteLater();
        FMenuBar = nullptr;
    }
    if (!FHandle || HasState(csDestroying)) return;
    if (FMenu) {
        FMenuBar = FMenu->BuildQtMenuBar();
        FMenuBar->setParent(GetWindowWidget(FHandle));
        FMenuBarHeight = FMenuBar->sizeHint().height();
        PlaceMenuBar();
        FMenuBar->show();
    }
    Realign();
}

int TCustomForm::MenuBarHeight() const { return FMenuBar ? FMenuBarHeight : 0; }

void TCustomForm::PlaceMenuBar() {
    if (!FMenuBar) return;
    TRect Full;
    GetClientRect(FHandle, Full);
    TPoint Origin{0, 0};
    ::ClientToScreen(FHandle, Origin);
    const QPoint Inside = GetWindowWidget(FHandle)->mapFromGlobal(QPoint(Origin.X, Origin.Y));
    FMenuBar->setGeometry(Inside.x(), Inside.y(), Full.Width(), MenuBarHeight());
    FMenuBar->raise();
}

TRect TCustomForm::ClientRect() const {
    TRect R = TScrollingWinControl::ClientRect();
    R.Top = std::min(R.Bottom, R.Top + MenuBarHeight());
    return R;
}
