// What the printing tests share: picture files to print, the poppler tools that read a printed
// PDF back, and every message box and common dialog answered by a script.
#pragma once

#include "rtl/Threads.h"
#include "ui/MessageDialogs.h"
#include "ui/CommonDialogs.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A Width x Height PNG of a colour ramp at Path.
inline void WritePicture(const std::string& Path, int Width, int Height) {
    QImage Picture(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) Picture.setPixel(X, Y, qRgb(X % 256, Y % 256, 60));
    ASSERT_TRUE(Picture.save(QString::fromStdString(Path), "PNG"));
}

// What a tool printed on its standard output.
inline std::string RunTool(const QString& Program, const QStringList& Args) {
    QProcess P;
    P.start(Program, Args);
    EXPECT_TRUE(P.waitForFinished(60000)) << Program.toStdString();
    return P.readAllStandardOutput().toStdString();
}

// A word of a PDF page as pdftotext -bbox gives it, in points from the page's top-left corner.
struct TPdfWord {
    std::string Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

inline std::vector<TPdfWord> PdfWords(const std::string& File) {
    const QString Html = QString::fromStdString(RunTool("pdftotext", {"-bbox", QString::fromStdString(File), "-"}));
    static const QRegularExpression Word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<TPdfWord> Words;
    for (auto It = Word.globalMatch(Html); It.hasNext();) {
        const auto M = It.next();
        Words.push_back({M.captured(5).toStdString(), M.captured(1).toDouble(), M.captured(2).toDouble(),
                         M.captured(3).toDouble(), M.captured(4).toDouble()});
    }
    return Words;
}

// The images of a PDF as pdfimages -list gives them: type ("image", "smask", ...), width, height.
struct TPdfImage {
    std::string Type;
    int Width = 0, Height = 0;
};

inline std::vector<TPdfImage> PdfImages(const std::string& File) {
    const QStringList Lines =
        QString::fromStdString(RunTool("pdfimages", {"-list", QString::fromStdString(File)})).split('\n');
    std::vector<TPdfImage> Images;
    for (int I = 2; I < Lines.size(); ++I) {
        const QStringList F = Lines[I].simplified().split(' ');
        if (F.size() > 4) Images.push_back({F[2].toStdString(), F[3].toInt(), F[4].toInt()});
    }
    return Images;
}

// The first image of a PDF as pdfimages extracts it into Folder (a null image when there is none).
inline QImage FirstPdfImage(const std::string& File, const QString& Folder) {
    RunTool("pdfimages", {"-png", "-f", "1", "-l", "1", QString::fromStdString(File), Folder + "/image"});
    return QImage(Folder + "/image-000.png");
}

// Answers every message box and common dialog with Answer, recording each request.
struct TScriptedDialogs {
    explicit TScriptedDialogs(std::function<int(const TMessageBoxRequest&)> Answer) : FAnswer(std::move(Answer)) {
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Asked.push_back(Request);
            return FAnswer(Request);
        });
    }
    ~TScriptedDialogs() { SetMessageBoxHook(nullptr); }
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;
    // The requests of Kind.
    std::vector<TMessageBoxRequest> Of(TMessageBoxRequest::TKind Kind) const {
        std::vector<TMessageBoxRequest> Out;
        for (const auto& R : Asked)
            if (R.Kind == Kind) Out.push_back(R);
        return Out;
    }
    std::vector<TMessageBoxRequest> Asked;

private:
    std::function<int(const TMessageBoxRequest&)> FAnswer;
};

// Runs the calls the print thread queues for the GUI thread until Window (a print window) no
// longer prints, at most a minute; true when it ended.
template <class TWindow>
bool WaitWhilePrinting(const TWindow& Window) {
    for (int I = 0; I < 600 && Window.Printing(); ++I) CheckSynchronize(100);
    return !Window.Printing();
}
