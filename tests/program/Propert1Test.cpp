// File -> File Properties in the started program.
#include "ProgramStartSupport.h"

#include "app/Propert1.h"
#include "shell/UNavShellControlsList.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A left click on a row of the file list, as the window system delivers it.
void ClickListRow(TNavShellList* List, int Row) {
    auto* View = List->Widget()->findChild<QAbstractItemView*>();
    ASSERT_TRUE(View);
    const QPoint At = View->visualRect(View->model()->index(Row, 0)).center();
    for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent Event(Type, QPointF(At), QPointF(View->viewport()->mapToGlobal(At)), Qt::LeftButton,
                          Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &Event);
    }
}

// File -> File Properties with the Pictures page in front describes the picture shown, even
// after a folder was selected in the file list.
TEST_F(ProgramStart, FilePropertiesDescribesThePictureShownWhateverTheListSelected) {
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    ASSERT_TRUE(Picture.save(Home.filePath("blue.bmp"), "BMP"));
    ASSERT_TRUE(QDir().mkpath(Home.filePath("folder")));
    Start({Path("blue.bmp")});
    ASSERT_EQ(Lumivex1->PictureName, Path("blue.bmp"));
    TNavShellList* List = Lumivex1->NavShList1;
    List->SetFileFilter("*.*");
    List->Folder()->SetPathName(Home.path().toStdString());
    int Row = -1;
    for (int Round = 0; Round < 100 && Row < 0; ++Round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int I = 0; I < List->Items()->Count(); ++I)
            if (List->GetItemShData(I)->GetPathName() == Path("folder")) Row = I;
    }
    ASSERT_GE(Row, 0);
    ClickListRow(List, Row);
    ASSERT_EQ(Lumivex1->CurrentFile, Path("folder"));
    static_cast<TMenuItem*>(Lumivex1->FindComponent("FileProperties1"))->Click();
    ASSERT_TRUE(Properties1->Visible());
    EXPECT_EQ(Properties1->Label(19)->Caption(), Path("blue.bmp"));
    const std::pair<int, const char*> Values[] = {{10, "24"}, {13, "30"}, {14, "40"}, {15, "3654"}};
    for (const auto& [Number, Value] : Values) {
        EXPECT_TRUE(Properties1->Label(Number)->Visible()) << Number;
        EXPECT_EQ(Properties1->Label(Number)->Caption(), Value) << Number;
    }
}

}  // namespace
