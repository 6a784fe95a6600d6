// The image list against a QListView in icon mode: filling 10 000 thumbnails of 100 x 75 and
// scrolling from the top to the bottom a page at a time, each page painted before the next.
// Both sides get the same pictures (the list as engine bitmaps, the view as the same pixels in
// QImages), in windows of the same size with cells of the same size. The two are timed in turns,
// after a warm-up, over 9 rounds; min, median and max of each side and the ratio of the medians
// (goal: at most 2) are printed.
#include "BenchSupport.h"

#include "imaging/PixImgList.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ThumbWidth = 100, ThumbHeight = 75;
constexpr int Cell = 115, Spacing = 5;
constexpr int ViewWidth = 600, ViewHeight = 400;
const int Items = BenchSupport::Size(10000, 200);
const int Rounds = BenchSupport::Size(9, 3);

// Thumbnail I: a gradient whose colours change with I.
QImage Thumbnail(int I) {
    QImage Image(ThumbWidth, ThumbHeight, QImage::Format_RGB888);
    for (int Y = 0; Y < ThumbHeight; ++Y) {
        uchar* Row = Image.scanLine(Y);
        for (int X = 0; X < ThumbWidth; ++X) {
            Row[X * 3] = static_cast<uchar>(X * 2 + I);
            Row[X * 3 + 1] = static_cast<uchar>(Y * 3 + I * 7);
            Row[X * 3 + 2] = static_cast<uchar>(I * 13);
        }
    }
    return Image;
}

// The same pixels as an engine bitmap (blue, green, red).
TBitmapHandleRecord ToBitmap(const QImage& Image) {
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, ThumbWidth, ThumbHeight, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
    for (int Y = 0; Y < ThumbHeight; ++Y) {
        const uchar* Src = Image.constScanLine(Y);
        uint8_t* Dst = PixBitmapRow(B, Y);
        for (int X = 0; X < ThumbWidth; ++X) {
            Dst[X * 3] = Src[X * 3 + 2];
            Dst[X * 3 + 1] = Src[X * 3 + 1];
            Dst[X * 3 + 2] = Src[X * 3];
        }
    }
    return B;
}

void BM_ImgListFillAndScrollAgainstQListView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::vector<QImage> Images;
    std::vector<TBitmapHandleRecord> Bitmaps;
    std::vector<std::string> Captions;
    for (int I = 0; I < Items; ++I) {
        Images.push_back(Thumbnail(I));
        Bitmaps.push_back(ToBitmap(Images.back()));
        Captions.push_back("Picture " + std::to_string(I) + ".jpg");
    }

    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, ViewWidth + 20, ViewHeight + 20);
    auto* List = new TPixImgList(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, ViewWidth, ViewHeight);
    Form->Show();

    QListView View;
    View.setViewMode(QListView::IconMode);
    View.setResizeMode(QListView::Adjust);
    View.setUniformItemSizes(true);
    View.setMovement(QListView::Static);
    View.setIconSize(QSize(ThumbWidth, ThumbHeight));
    View.setGridSize(QSize(Cell + Spacing, Cell + Spacing));
    View.resize(ViewWidth, ViewHeight);
    QStandardItemModel Model;
    View.setModel(&Model);
    View.show();
    QApplication::processEvents();

    int ListPages = 0, ViewPages = 0;
    auto RunList = [&] {
        List->Clear();
        for (int I = 0; I < Items; ++I) List->Insert(&Bitmaps[I], Captions[I], nullptr);
        UpdateWindow(List->Handle());
        ListPages = 1;
        for (int Last = -1; List->ScrollPos() != Last; ++ListPages) {
            Last = List->ScrollPos();
            List->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
            UpdateWindow(List->Handle());
        }
    };
    auto RunView = [&] {
        Model.clear();
        for (int I = 0; I < Items; ++I)
            Model.appendRow(new QStandardItem(QIcon(QPixmap::fromImage(Images[I])), QString::fromStdString(Captions[I])));
        // The view lays its items out later, from the event loop; the list has done so already.
        View.doItemsLayout();
        QScrollBar* Bar = View.verticalScrollBar();
        Bar->setValue(0);
        View.viewport()->repaint();
        ViewPages = 1;
        for (int Last = -1; Bar->value() != Last; ++ViewPages) {
            Last = Bar->value();
            Bar->setValue(Bar->value() + Bar->pageStep());
            View.viewport()->repaint();
        }
    };

    for (auto _ : State) {
        RunList();  // warm-up
        RunView();
        std::vector<double> ListTimes, ViewTimes;
        for (int R = 0; R < Rounds; ++R) {
            ListTimes.push_back(BenchSupport::TimeMs(RunList));
            ViewTimes.push_back(BenchSupport::TimeMs(RunView));
        }
        std::printf("fill %d thumbnails and scroll to the bottom (list %d pages, view %d pages):\n", Items, ListPages,
                    ViewPages);
        const double Ratio =
            BenchSupport::PrintTimes("image list", ListTimes) / BenchSupport::PrintTimes("QListView", ViewTimes);
        BenchSupport::PrintGoal("image list / QListView (medians)", Ratio, 2);
        State.counters["ListPerView"] = Ratio;
    }
    delete List;
    for (TBitmapHandleRecord& B : Bitmaps) Pix_FreeBitmap(&B);
}
BENCHMARK(BM_ImgListFillAndScrollAgainstQListView)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
