// Menus shown through Qt: a QMenu is built from the items when a menu opens; owner-drawn menus
// put one widget per item in it that measures and paints through the item.
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidgetAction>

#include <memory>

namespace MenusQtImpl {

// Clicks the item with Command in Menu when it still exists.
void ClickCommand(TMenu* Menu, uint32_t Command) {
    // The item is looked up by command at the moment of the click, since the item may have been
    // deleted after the QMenu was built.
    if (TMenuItem* Item = Menu->FindItem(Command, TMenu::fkCommand)) Item->Click();
}

// Hides the menu a widget is in, and the menus that opened it.
void CloseMenusOf(QWidget* W) {
    // Submenus are made children of the entry or menu that opened them, so the chain of parents
    // leads through the open menus up to the outermost one; the loop therefore goes on after the
    // first hit.
    for (QWidget* P = W->parentWidget(); P; P = P->parentWidget())
        if (auto* M = qobject_cast<QMenu*>(P)) M->hide();
}

// One owner-drawn entry: its size comes from the item's MeasureItem, its face from the item's
// AdvancedDrawItem, drawn into a bitmap and copied to the screen.
class TOwnerDrawEntry : public QWidget {
public:
    // Keeps the command instead of the item's address. Each use looks the item up again and does
    // nothing, or reports an empty size, when it is gone.
    TOwnerDrawEntry(TMenu* AMenu, TMenuItem* Item, QWidgetAction* AAction)
        : FMenu(AMenu), FCommand(Item->Command()), FAction(AAction) {
        setMouseTracking(true);
    }

    QSize sizeHint() const override {
        TMenuItem* Item = FMenu->FindItem(FCommand, TMenu::fkCommand);
        if (!Item) return {0, 0};
        // The bitmap is there just to lend a canvas for measuring; its 1 by 1 size has no bearing
        // on the result.
        TBitmap Scratch(1, 1);
        int W = 0, H = 0;
        Item->MeasureItem(Scratch.Canvas(), W, H);
        return {std::max(W, 0), std::max(H, 0)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        TMenuItem* Item = FMenu->FindItem(FCommand, TMenu::fkCommand);
        if (!Item || width() <= 0 || height() <= 0) return;
        const auto* Menu = qobject_cast<QMenu*>(parentWidget());
        // FHot covers the mouse, the active action covers selection by keyboard.
        const bool Selected = FHot || (Menu && Menu->activeAction() == FAction);
        TBitmap Face(width(), height());
        Item->AdvancedDrawItem(Face.Canvas(), TRect(0, 0, width(), height()), Item->DrawState(Selected), false);
        QPainter(this).drawImage(0, 0, Face.ToImage());
    }
    void enterEvent(QEnterEvent*) override {
        FHot = true;
        update();
        OpenSubmenu();
    }
    void leaveEvent(QEvent*) override {
        FHot = false;
        update();
    }
    // A line or a disabled item swallows the click and leaves the menu open; an item with children
    // opens them. Any other item triggers its action, which BuildQtMenu has connected to
    // ClickCommand.
    void mouseReleaseEvent(QMouseEvent*) override {
        TMenuItem* Item = FMenu->FindItem(FCommand, TMenu::fkCommand);
        if (!Item || !Item->Enabled() || Item->IsLine()) return;
        if (Item->Count() > 0) {
            OpenSubmenu();
            return;
        }
        // The menus are hidden first, so that a dialog opened by the click does not appear with
        // them still open.
        CloseMenusOf(this);
        FAction->trigger();
    }

private:
    // Opens the item's children at the right edge of this entry. It is reached by hovering and by
    // clicking, so a submenu that is already visible is left alone.
    void OpenSubmenu() {
        TMenuItem* Item = FMenu->FindItem(FCommand, TMenu::fkCommand);
        if (!Item || Item->Count() == 0 || !Item->Enabled() || (FSubmenu && FSubmenu->isVisible())) return;
        // An earlier submenu is replaced by a new one, which shows the items as they are now. The
        // QPointer is null if there was none or Qt has already deleted it, and deleting null does
        // nothing.
        delete FSubmenu.data();
        FSubmenu = FMenu->BuildQtMenu(Item);
        // The entry becomes the owner, and CloseMenusOf can climb from the submenu to it. Passing
        // the window flags on keeps the menu a popup window; setParent without them would make it
        // an embedded child widget.
        FSubmenu->setParent(this, FSubmenu->windowFlags());
        FSubmenu->popup(mapToGlobal(QPoint(width(), 0)));
    }

    TMenu* FMenu;
    uint32_t FCommand;
    QWidgetAction* FAction;
    QPointer<QMenu> FSubmenu;
    bool FHot = false;
};

QIcon IconOf(TMenu* Menu, TMenuItem* Item) {
    // The item's own bitmap goes before its image in the menu's list. With neither, or with a null
    // image, the icon stays empty and the caller sets none.
    if (Item->HasBitmap()) return QIcon(QPixmap::fromImage(Item->Bitmap()->ToImage()));
    if (Menu->Images() && Item->ImageIndex() >= 0) {
        const QImage Image = Menu->Images()->Composed(Item->ImageIndex(), -1, Menu->Images()->DrawingStyle(), false,
                                                      Item->Enabled());
        if (!Image.isNull()) return QIcon(QPixmap::fromImage(Image));
    }
    return {};
}

// A plain Qt entry: the caption keeps its "&" marks (Qt reads them the same way) and shows the
// shortcut text after a tab.
QAction* AddPlainEntry(TMenu* Menu, TMenuItem* Item, QMenu* Target) {
    QString Text = QString::fromStdString(Item->Caption());
    // "&Open" with Ctrl+O becomes "&Open", a tab and "Ctrl+O". This is text only: no key is bound
    // to the QAction, as the menu's IsShortCut deals with keys.
    if (Item->GetShortCut() != scNone) Text += '\t' + QString::fromStdString(ShortCutToText(Item->GetShortCut()));
    QAction* A;
    if (Item->Count() > 0) {
        QMenu* Sub = Menu->BuildQtMenu(Item);
        // Target now owns the submenu, which goes when Target is deleted; the flags keep it a
        // popup window.
        Sub->setParent(Target, Sub->windowFlags());
        Sub->setTitle(Text);
        A = Target->addMenu(Sub);
    } else {
        A = Target->addAction(Text);
    }
    A->setEnabled(Item->Enabled());
    // An unchecked radio item is made checkable too; an unchecked ordinary item stays a plain
    // entry.
    if (Item->Checked() || Item->RadioItem()) {
        A->setCheckable(true);
        A->setChecked(Item->Checked());
    }
    const QIcon Icon = IconOf(Menu, Item);
    if (!Icon.isNull()) A->setIcon(Icon);
    if (Item->Default()) {
        QFont F = A->font();
        F.setBold(true);
        A->setFont(F);
    }
    if (!Item->Hint().empty()) A->setStatusTip(QString::fromStdString(GetLongHint(Item->Hint())));
    return A;
}

}  // namespace MenusQtImpl

// Builds a new menu from the children of Item, or from the root when it is null. The result has no
// parent: the caller must give it one or delete it. Plain submenus are built here at once through
// AddPlainEntry, those of owner-drawn entries when they open.
QMenu* TMenu::BuildQtMenu(TMenuItem* Item) {
    using namespace MenusQtImpl;
    if (!Item) Item = FItems;
    auto* Result = new QMenu;
    for (int I = 0; I < Item->Count(); ++I) {
        TMenuItem* Sub = Item->Items(I);
        if (!Sub->Visible()) continue;
        QAction* A;
        // Tested before IsLine, so that in an owner-drawn menu the item paints its separators as
        // well.
        if (FOwnerDraw) {
            auto* WA = new QWidgetAction(Result);
            // The action belongs to Result and takes ownership of the widget, so both go with the
            // menu.
            WA->setDefaultWidget(new TOwnerDrawEntry(this, Sub, WA));
            WA->setEnabled(Sub->Enabled());
            Result->addAction(WA);
            A = WA;
        } else if (Sub->IsLine()) {
            Result->addSeparator();
            continue;
        } else {
            A = AddPlainEntry(this, Sub, Result);
        }
        // Items with children open a submenu instead of being clicked. With Result as the context,
        // the connection ends when the QMenu is deleted; the TMenu itself must outlive the QMenu,
        // since its address is captured.
        if (Sub->Count() == 0) {
            const uint32_t Command = Sub->Command();
            QObject::connect(A, &QAction::triggered, Result, [this, Command] { ClickCommand(this, Command); });
        }
    }
    AddExtraEntries(Item, Result);
    return Result;
}

// Top-level entries are plain even in an owner-drawn menu; their submenus still follow FOwnerDraw
// through BuildQtMenu. The caller takes over the bar.
QMenuBar* TMainMenu::BuildQtMenuBar() {
    using namespace MenusQtImpl;
    auto* Bar = new QMenuBar;
    TMenuItem* Root = Items();
    for (int I = 0; I < Root->Count(); ++I) {
        TMenuItem* Item = Root->Items(I);
        if (!Item->Visible() || Item->IsLine()) continue;
        auto* Holder = new QMenu(Bar);  // parent of the entry's actions and submenus
        QAction* A = AddPlainEntry(this, Item, Holder);
        // Takes the action out of the holder's list but does not delete it: the holder, a child of
        // the bar, keeps it alive while the bar shows it.
        Holder->removeAction(A);
        Bar->addAction(A);
        // A top-level item without children acts as a button on the bar.
        if (Item->Count() == 0) {
            const uint32_t Command = Item->Command();
            QObject::connect(A, &QAction::triggered, Bar, [this, Command] { ClickCommand(this, Command); });
        }
    }
    return Bar;
}

void TMainMenu::AddExtraEntries(TMenuItem* Item, QMenu* Menu) {
    if (!FWindowMenu || Item != FWindowMenu) return;
    TCustomForm* F = Form();
    const std::vector<TWindowListEntry> List = MDIWindowList(F);
    if (List.empty()) return;
    if (!Menu->actions().isEmpty()) Menu->addSeparator();
    for (const TWindowListEntry& E : List) {
        QAction* A = Menu->addAction(QString::fromStdString(E.Caption));
        A->setCheckable(true);
        A->setChecked(E.Active);
        TCustomForm* Child = E.Form;
        // The action captures both forms, so no table of entries is needed here. F is used when
        // the action fires and must outlive the menu.
        QObject::connect(A, &QAction::triggered, Menu, [F, Child] {
            // The child may have gone while the menu was open.
            for (int I = 0; I < F->MDIChildCount(); ++I)
                if (F->MDIChildren(I) == Child) {
                    Child->BringToFront();
                    if (Child->CanFocus()) Child->SetFocus();
                    return;
                }
        });
    }
}

void TPopupMenu::Popup(int X, int Y) {
    // Comes before the menu is built, so the handler's changes to the items are in it.
    if (OnPopup) OnPopup(this);
    std::unique_ptr<QMenu> Menu(BuildQtMenu());
    // exec takes the left edge, so the other alignments are worked out from the width: at X 500
    // and a width of 200, paRight starts at 300 and paCenter at 400.
    const int W = Menu->sizeHint().width();
    if (FAlignment == paRight)
        X -= W;
    else if (FAlignment == paCenter)
        X -= W / 2;
    // Blocks until the menu has closed, after which the unique_ptr deletes it.
    Menu->exec(QPoint(X, Y));
}
