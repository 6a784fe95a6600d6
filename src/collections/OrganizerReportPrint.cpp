// Laying out and printing the organizer reports on a print job (on the print thread). Positions
// are inches from the top-left corner of the printer's printable area; text is placed by the
// top-left corner of its cell, in the caption label's face.
#include "collections/OrganizerReport.h"

#include "app/PrintJobThread.h"
#include "collections/OrganizerReportLayout.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixQImage.h"
#include "platform/pix/PixResize.h"
#include "platform/print/PrintJob.h"
#include "rtl/Exceptions.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <thread>

namespace OrganizerReportPrintImpl {

using namespace OrganizerReportLayout;

// A printer failure: the report ends with it.
struct EReportFailed : Exception {
    using Exception::Exception;
};

constexpr int HeaderTextSize = 8, TitleSize = 15, BodySize = 10;
// A picture without a resolution of its own is taken at the screen's.
constexpr double DefaultPictureDpi = 96.0;

// A picture read for printing, in its printed size (null when it could not be read).
struct TPrintPicture {
    QImage Image;
    TPictureSize Size;
};

// The picture at Path scaled to fit the album slot at Dpi dots per inch. A JPEG is decoded at
// the smallest reduced size that still covers the printed size.
TPrintPicture ReadPicture(const std::string& Path, double MaxWidth, double Dpi) {
    FILEINFO Info{};
    if (Pix_FileInfo(Path, &Info, sizeof(Info), 0, nullptr) != PIX_SUCCESS || Info.Width <= 0 || Info.Height <= 0)
        return {};
    const double XDpi = Info.XResolution > 0 ? Info.XResolution : DefaultPictureDpi;
    const double YDpi = Info.YResolution > 0 ? Info.YResolution : DefaultPictureDpi;
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    const TPictureSize Planned = FitPicture(Info.Width / XDpi, Info.Height / YDpi, MaxWidth);
    if (Info.Format == FILE_JPEG)
        for (int32_t D : {8, 4, 2})
            if (Info.Width / D >= Planned.Width * Dpi && Info.Height / D >= Planned.Height * Dpi) {
                Options.ScaleDenom = D;
                break;
            }
    TBitmapHandleRecord Bitmap;
    if (Pix_LoadFile(Path, &Bitmap, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, 0, nullptr, nullptr, &Options, nullptr) !=
        PIX_SUCCESS)
        return {};
    // The shown size (a turned photograph stands as it is seen) at the file's own resolution.
    const double Denom = Options.ScaleDenom > 1 ? Options.ScaleDenom : 1;
    TPrintPicture Out;
    Out.Size = FitPicture(PixBitmapViewWidth(Bitmap) * Denom / XDpi, PixBitmapViewHeight(Bitmap) * Denom / YDpi,
                          MaxWidth);
    const int W = std::max(1, static_cast<int>(std::lround(Out.Size.Width * Dpi)));
    const int H = std::max(1, static_cast<int>(std::lround(Out.Size.Height * Dpi)));
    const bool Turned = PixViewPerspectiveRotated(Bitmap.ViewPerspective);
    if (Pix_SizeBitmap(&Bitmap, Turned ? H : W, Turned ? W : H, SIZE_RESAMPLE) == PIX_SUCCESS)
        Out.Image = Pix_BitmapToImage(Bitmap);
    Pix_FreeBitmap(&Bitmap);
    return Out;
}

// The album's pictures read ahead of the page, a few at a time on threads of their own, and handed
// out in the album's order: decoding and scaling the next pictures overlaps printing this one.
class TPictureQueue {
public:
    TPictureQueue(const std::vector<TReportRow>& Entries, double MaxWidth, double Dpi)
        : FEntries(Entries), FMaxWidth(MaxWidth), FDpi(Dpi),
          FAhead(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4)) {}
    // The next entry's picture (the queue's futures wait for the pictures still being read when
    // the report stops early).
    TPrintPicture Next() {
        while (static_cast<int>(FPending.size()) < FAhead && FNext < FEntries.size())
            FPending.push_back(std::async(std::launch::async, ReadPicture, FEntries[FNext++].Path, FMaxWidth, FDpi));
        TPrintPicture Picture = FPending.front().get();
        FPending.pop_front();
        return Picture;
    }

private:
    const std::vector<TReportRow>& FEntries;
    double FMaxWidth, FDpi;
    int FAhead;
    size_t FNext = 0;
    std::deque<std::future<TPrintPicture>> FPending;
};

// Text and pictures on the job's pages, in inches.
class TReportPage {
public:
    TReportPage(const TOrganizerReport& Report, TPrintJob& Job, const std::atomic<bool>& Stop)
        : FReport(Report), FJob(Job), FStop(Stop), FPainter(Job.Painter()), FDpi(Job.Resolution()),
          FWidth(Job.PageWidth() / FDpi), FHeight(Job.PageHeight() / FDpi) {
        FFont.setFamily(QString::fromStdString(Report.FontName));
        FFont.setBold(Report.Bold);
        FFont.setItalic(Report.Italic);
        FPainter.setPen(Qt::black);
    }
    double Width() const { return FWidth; }
    double Height() const { return FHeight; }
    double Dpi() const { return FDpi; }

    void SetSize(int Points) {
        FFont.setPixelSize(std::max(1, static_cast<int>(std::lround(Points * FDpi / 72.0))));
        FPainter.setFont(FFont);
    }
    void Text(double X, double Y, const std::string& S) {
        const QFontMetricsF M(FPainter.font(), FPainter.device());
        FPainter.drawText(QPointF(X * FDpi, Y * FDpi + M.ascent()), QString::fromStdString(S));
    }
    // Width and height of a line of text in inches, in the current font.
    double TextWidth(std::string_view S) const {
        return QFontMetricsF(FPainter.font(), FPainter.device())
                   .horizontalAdvance(QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()))) /
               FDpi;
    }
    double LineHeight() const { return QFontMetricsF(FPainter.font(), FPainter.device()).height() / FDpi; }
    std::function<double(std::string_view)> Measure() const {
        return [this](std::string_view S) { return TextWidth(S); };
    }
    // Lines of Text, wrapped to the room from X to Right, one line height apart; the number printed.
    size_t WrappedText(double X, double Y, double Right, const std::string& Text) {
        const std::vector<std::string> Lines = WrapText(Text, Right - ColumnGap - X, Measure());
        for (size_t I = 0; I < Lines.size(); ++I) this->Text(X, Y + static_cast<double>(I) * LineHeight(), Lines[I]);
        return Lines.size();
    }
    void Picture(double X, double Y, const TPrintPicture& P) {
        FPainter.drawImage(QRectF(X * FDpi, Y * FDpi, P.Size.Width * FDpi, P.Size.Height * FDpi), P.Image);
    }
    void CheckStop() const {
        if (FStop.load()) throw EPrintStopped();
    }
    void NewPage() {
        if (!FJob.NewPage()) throw EReportFailed("the printer did not take a new page");
    }

    // The header both reports share: date, time and page number, the title centred; the album
    // report places the date and time further left and has no column heads.
    void Header(bool Album) {
        const double Left = Album ? 0.2 : 0.3;
        SetSize(HeaderTextSize);
        Text(Left, 0.2, "Date:");
        Text(0.9, 0.2, FReport.Date);
        Text(Left, 0.3, "Time:");
        Text(0.9, 0.3, FReport.Time);
        Text(7.0, 0.2, "Page No.:");
        Text(7.8, 0.2, std::to_string(FPageNumber++));
        SetSize(TitleSize);
        Text((FWidth - TextWidth(FReport.Title)) / 2.0, 0.6, FReport.Title);
        SetSize(BodySize);
        if (Album) {
            Text(0.25, 0.9, DashRule(182, FWidth - 0.25, Measure()));
            return;
        }
        Text(HeadingLeft - 0.1, 1.1, "Photo Album / Play List");
        Text(DescriptionLeft, 1.1, "Description");
        Text(PathLeft, 1.1, "File or Icon Path");
        Text(HeadingLeft - 0.1, HeaderEnd, DashRule(154, FWidth - 0.4, Measure()));
    }

private:
    const TOrganizerReport& FReport;
    TPrintJob& FJob;
    const std::atomic<bool>& FStop;
    QPainter& FPainter;
    double FDpi;
    double FWidth, FHeight;
    QFont FFont;
    int FPageNumber = 1;
};

void PrintList(TReportPage& Page, const std::vector<TReportRow>& Rows) {
    Page.Header(false);
    double Y = HeaderEnd;
    bool FirstHeading = true;
    for (const TReportRow& Row : Rows) {
        Page.CheckStop();
        if (Y > Page.Height() - BottomMargin) {
            Page.NewPage();
            Page.Header(false);
            Y = HeaderEnd;
        }
        Y += 0.3;
        if (Row.Level == 0) {
            Page.Text(HeadingLeft, Y, Row.Name);
            Y += 0.15;
            Page.Text(HeadingLeft, Y, std::string(Row.Name.size() + (FirstHeading ? 6 : 5), '-'));
            FirstHeading = false;
            continue;
        }
        const double Left = Row.Level == 1 ? ListLeft : EntryLeft;
        const size_t Lines = std::max({Page.WrappedText(Left, Y, DescriptionLeft, Row.Name),
                                       Page.WrappedText(DescriptionLeft, Y, PathLeft, Row.Desc),
                                       Page.WrappedText(PathLeft, Y, Page.Width(), Row.Path)});
        if (Lines > 1) Y += static_cast<double>(Lines - 1) * Page.LineHeight();
    }
}

void PrintAlbum(TReportPage& Page, const std::vector<TReportRow>& Entries) {
    Page.Header(true);
    double Y = HeaderEnd;
    TPictureQueue Pictures(Entries, PictureMaxWidth(Page.Width()), Page.Dpi());
    for (const TReportRow& Entry : Entries) {
        Page.CheckStop();
        const TPrintPicture Picture = Pictures.Next();
        Page.CheckStop();
        const bool Loaded = !Picture.Image.isNull();
        const TPictureSize Size = Loaded ? Picture.Size : TPictureSize{};
        const double X = TextColumnLeft(Size.Width);
        const TDescriptionLines Description =
            DescriptionLines(Entry.Desc, Page.Width() - ColumnGap - X, Page.Measure());
        const double TextBottom = Description.Lines.empty()
                                      ? Page.LineHeight()
                                      : Description.FirstOffset +
                                            static_cast<double>(Description.Lines.size() - 1) * LineStep +
                                            Page.LineHeight();
        const double Bottom = std::max(Size.Height, TextBottom);
        // A slot that would pass the printable area goes onto the next page.
        if (Y > HeaderEnd && Y + Bottom > Page.Height()) {
            Page.NewPage();
            Page.Header(true);
            Y = HeaderEnd;
        }
        if (Loaded)
            Page.Picture(PictureLeft, Y, Picture);
        else
            Page.WrappedText(PictureLeft, Y, X, "Cannot Print Image - " + Entry.Path);
        Page.Text(X, Y, Entry.Name);
        for (size_t I = 0; I < Description.Lines.size(); ++I)
            Page.Text(X, Y + Description.FirstOffset + static_cast<double>(I) * LineStep, Description.Lines[I]);
        Y += std::max(SlotHeight, Bottom + (SlotHeight - PictureMaxHeight));
    }
}

}  // namespace OrganizerReportPrintImpl

std::string PrintOrganizerReport(const TOrganizerReport& Report, TPrintJob& Job, const std::atomic<bool>& Stop) {
    using namespace OrganizerReportPrintImpl;
    return PrintDocument(Job, "report", [&] {
        TReportPage Page(Report, Job, Stop);
        if (Report.Kind == TOrganizerReport::ListReport)
            PrintList(Page, Report.Rows);
        else
            PrintAlbum(Page, Report.Rows);
    });
}
