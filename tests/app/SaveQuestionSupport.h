// The save question's fixture: a picture b.bmp open in the built main form, in a scratch folder
// with its Temp folder, every message box recorded and the first answered Answer.
#pragma once

#include "MainFormSupport.h"

#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixBitmapList.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/pix/PixProcess.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct TSaveQuestion : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        QDir(Dir.path()).mkpath("Temp");
        QDir(Dir.path()).mkpath("pics");
        Form->TempFolder = Path("Temp/");
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return Boxes.size() == 1 ? Answer : IDOK;
        });
        B = Picture("pics/b.bmp", Qt::blue);
        Form->OpenFile(B);
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    std::string Picture(const std::string& Name, QColor Color) const {
        QImage Image(8, 4, QImage::Format_RGB32);
        Image.fill(Color);
        EXPECT_TRUE(Image.save(QString::fromStdString(Path(Name)), "BMP"));
        return Path(Name);
    }
    static QRgb FileColor(const std::string& File) { return QImage(QString::fromStdString(File)).pixel(1, 1); }
    QRgb ShownColor() const {
        Pix_COLORREF C = 0;
        Pix_GetPixelColor(Form->Image1->Bitmap(), 1, 1, &C);
        return qRgb(GetRValue(C), GetGValue(C), GetBValue(C));
    }
    // A red picture a.bmp in Folder, opened after b.bmp and changed to cyan, not yet saved.
    std::string OpenModifiedRed(const std::string& Folder = "pics") {
        const std::string A = Picture(Folder + "/a.bmp", Qt::red);
        Form->PictureModified = false;
        Form->OpenFile(A);
        Form->HistoryIndex = Form->ListBox1->Items()->Count() - 1;
        Form->Image1->Invert();
        Form->PictureModified = true;
        Boxes.clear();
        return A;
    }

    // A TIFF file of one 8 x 4 page of each of Colors, in their order.
    std::string PagesFile(const std::string& Name, const std::vector<QColor>& Colors) {
        TPixImage Work(nullptr);
        for (size_t I = 0; I < Colors.size(); ++I) {
            EXPECT_EQ(Work.Load(Picture("page.bmp", Colors[I]), 0, 1, 1), PIX_SUCCESS);
            EXPECT_EQ(Work.Save(Path(Name), FILE_TIF, 24, 0, I == 0 ? 0 : 1), PIX_SUCCESS);
        }
        return Path(Name);
    }
    // The colour of each page of File.
    static std::vector<QRgb> PageColors(const std::string& File) {
        std::vector<QRgb> Colors;
        HBITMAPLIST List = 0;
        if (Pix_LoadBitmapList(File, &List, 0, ORDER_BGR, -1, nullptr) != PIX_SUCCESS) return Colors;
        uint32_t Count = 0;
        Pix_GetBitmapListCount(List, &Count);
        for (uint32_t I = 0; I < Count; ++I) {
            TBitmapHandleRecord Page{};
            Pix_GetBitmapListItem(List, static_cast<int32_t>(I), &Page, PIX_BITMAP_RECORD_SIZE);
            Pix_COLORREF C = 0;
            Pix_GetPixelColor(&Page, 1, 1, &C);
            Colors.push_back(qRgb(GetRValue(C), GetGValue(C), GetBValue(C)));
        }
        Pix_DestroyBitmapList(List);
        return Colors;
    }
    // Runs Command with the engine's save dialog answered Cancel; the names it proposed are kept
    // in Proposed.
    void CancellingSaveAs(const std::function<void()>& Command) {
        Form->PixDlgService1->InitDialogs(1);
        QTimer Answerer;
        Answerer.setSingleShot(true);
        QObject::connect(&Answerer, &QTimer::timeout, [this] {
            auto* Dialog = dynamic_cast<TPixDlgSaveForm*>(Form->PixDialog1->ActiveForm());
            if (!Dialog) return;
            Proposed.push_back(Dialog->FileName());
            Dialog->Buttons.Cancel->Click();
        });
        Answerer.start(0);
        Command();
        Form->PixDlgService1->FreeDialogs();
    }

    QTemporaryDir Dir;
    std::string B;
    int Answer = IDNO;
    std::vector<TMessageBoxRequest> Boxes;
    std::vector<std::string> Proposed;
};
