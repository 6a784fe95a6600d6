// Renaming a file in place in the main window's file list, as the user does it with the mouse and
// the keyboard.
#include "PictureEditSupport.h"
#include "../support/KeyPress.h"
#include "../support/MouseDrag.h"
#include "../support/QtPrinters.h"

#include "imaging/PixMain.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStyleHints>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The list's label editor while one is open.
QLineEdit* RenameEditor(TNavShellList* List) {
    return List->IsEditing() ? List->Widget()->findChild<QLineEdit*>() : nullptr;
}

// The name the list's first row shows.
QString RowName(QAbstractItemView* View) { return View->model()->index(0, 0).data().toString(); }

// The delayed start of a rename after a click on the selected item, without waiting for the
// double-click time to pass.
struct TNoRenameDelay {
    int Was = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    TNoRenameDelay() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(0); }
    ~TNoRenameDelay() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(Was); }
    TNoRenameDelay(const TNoRenameDelay&) = delete;
    TNoRenameDelay& operator=(const TNoRenameDelay&) = delete;
};

}  // namespace

// A click on the selected file starts its rename; Ctrl+X cuts the whole name out of the editor and
// a click on the picture ends the edit: a file cannot be named nothing, so the rename is refused,
// the row keeps the file's name and the file stays as it was.
TEST(MainFormListRename, AnEmptiedNameLeavesTheFileAndItsRowAsTheyWere) {
    TPictureEditFixture F;  // shown, with a picture
    TLumivex1* Form = F.Form.get();
    QTemporaryDir Root;
    {
        QFile File(Root.filePath("photo.txt"));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("kept");
    }
    Form->SetBounds(0, 0, 900, 650);
    QApplication::setActiveWindow(Form->Widget()->window());
    Form->PageControl1->SetActivePage(Form->TabSheet1);  // the picture's page
    // The start's own choice of folder is made before the test's.
    Application->ProcessMessages();
    TNavShellList* List = Form->NavShList1;
    List->SetFileFilter("*.*");
    List->Folder()->SetPathName(Root.path().toStdString());
    Application->ProcessMessages();
    auto* View = List->Widget()->findChild<QAbstractItemView*>();
    ASSERT_NE(View, nullptr);
    ASSERT_EQ(List->Items()->Count(), 1);
    ASSERT_EQ(RowName(View), "photo.txt");

    QWidget* Window = Form->Widget()->window();
    const QPoint OnItem =
        View->viewport()->mapToGlobal(View->visualRect(View->model()->index(0, 0)).center());
    const TNoRenameDelay NoDelay;
    DragWithMouse(Window, {OnItem});  // selects the file
    Application->ProcessMessages();
    ASSERT_TRUE(List->Items()->Item(0)->Selected());
    DragWithMouse(Window, {OnItem});  // on the selected file: the rename starts
    for (int Passes = 0; Passes < 20 && !RenameEditor(List); ++Passes) Application->ProcessMessages();
    QLineEdit* Editor = RenameEditor(List);
    ASSERT_NE(Editor, nullptr);
    ASSERT_EQ(Editor->text(), "photo.txt");
    Editor->setFocus();
    Editor->selectAll();
    PressCtrlInFocus(Qt::Key_X, 'X');
    EXPECT_EQ(Editor->text(), "");

    const QPoint OnPicture = Form->Image1->Widget()->mapToGlobal(Form->Image1->Widget()->rect().center());
    DragWithMouse(Window, {OnPicture});
    Application->ProcessMessages();
    EXPECT_FALSE(List->IsEditing());
    ASSERT_EQ(List->Items()->Count(), 1);
    EXPECT_EQ(RowName(View), "photo.txt");
    EXPECT_EQ(QDir(Root.path()).entryList(QDir::Files), QStringList{"photo.txt"});
    QFile File(Root.filePath("photo.txt"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), "kept");
}
