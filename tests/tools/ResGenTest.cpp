// The glyph generator run as the build runs it, on manifests of a few rows.
#include "GlyphMaker.h"
#include "ProgramIcon.h"
#include "SamplePicture.h"

#include "platform/win/BmpFormat.h"
#include "ui/GraphicsBitmap.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// -1 stands for a run that gave no exit code, so it differs from the 1 the generator returns for a
// bad manifest.
struct TRun {
    int ExitCode = -1;
    std::string Errors;
};

class ResGenRun : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    // Writes the manifest into the temporary directory and passes the same directory as the
    // output, which is where ReadOutput looks. The checks are EXPECT, not ASSERT, because a fatal
    // assertion cannot be used in a function that returns a value.
    TRun Run(const std::string& Manifest) {
        const QString ManifestFile = Dir.filePath("manifest.txt");
        QFile F(ManifestFile);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Manifest.data(), static_cast<qint64>(Manifest.size()));
        // Closing flushes the text to disk before the generator opens the file.
        F.close();
        QProcess P;
        P.start(LUMIVEX_RESGEN, {ManifestFile, LUMIVEX_ICON_THEME, Dir.path()});
        EXPECT_TRUE(P.waitForFinished(60000));
        // After a crash exitCode() means nothing, hence the -1.
        return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, P.readAllStandardError().toStdString()};
    }

    // Name is relative to the output directory, such as "Bmps/Stop.Bmp". The signature check names
    // the file when the output is missing or not a bitmap.
    TDibImage ReadOutput(const QString& Name) {
        QFile F(Dir.filePath(Name));
        EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
        const QByteArray Bytes = F.readAll();
        EXPECT_TRUE(Bytes.startsWith("BM")) << Name.toStdString();
        return ReadBmp(reinterpret_cast<const uint8_t*>(Bytes.constData()), static_cast<size_t>(Bytes.size()));
    }
};

TEST_F(ResGenRun, WritesKeyedBitmapsTheSamplePictureAndTheProgramIcon) {
    // The rows also exercise the parser: a comment line, a comment after the fields, a CRLF ending
    // among LF ones, an empty line and an icon combined from two. The Splash.bmp row is needed for
    // the program icon.
    const TRun R = Run("# three rows\n"
                       "Stop.Bmp      process-stop     16   # stop\r\n"
                       "\n"
                       "FldrBtn.bmp   folder+go-next   22\n"
                       "Splash.bmp    image-x-generic  32\n");
    ASSERT_EQ(R.ExitCode, 0) << R.Errors;
    for (const auto& [Name, Size] : {std::pair<QString, int>{"Bmps/Stop.Bmp", 16}, {"Bmps/FldrBtn.bmp", 22}}) {
        SCOPED_TRACE(Name.toStdString());
        const TDibImage Image = ReadOutput(Name);
        EXPECT_EQ(Image.Width, Size);
        EXPECT_EQ(Image.Height, Size);
        EXPECT_EQ(Image.BitCount, 24);
        // The buttons take the transparent colour from the bottom-left pixel; the top-left corner
        // is transparent in the icon itself.
        EXPECT_EQ(DibPixelArgb(Image, 0, Size - 1, false), GlyphKeyColor);
        EXPECT_EQ(DibPixelArgb(Image, 0, 0, false), GlyphKeyColor);
        // A drawn centre rules out a bitmap that is nothing but key colour.
        EXPECT_NE(DibPixelArgb(Image, Size / 2, Size / 2, false), GlyphKeyColor);
        // The framework's bitmap, as the buttons load it, finds the key by itself.
        TBitmap Glyph;
        Glyph.LoadFromFile(Dir.filePath(Name).toStdString());
        EXPECT_EQ(Glyph.Width(), Size);
        EXPECT_EQ(Glyph.TransparentColor(), clFuchsia);
    }
    // No row asks for this picture. A file that cannot be read gives a null image of size 0 x 0,
    // so the size check covers that as well.
    const QImage Sample(Dir.filePath("a.jpg"), "JPEG");
    EXPECT_EQ(Sample.size(), QSize(SamplePictureWidth, SamplePictureHeight));
    // The program's icon is the splash picture's, at each size, keeping its transparency.
    for (int Size : ProgramIconSizes) {
        SCOPED_TRACE(Size);
        const QImage Icon(QString::fromStdString(ProgramIconFile(Dir.path().toStdString() + "/icons", Size).string()),
                          "PNG");
        // Fatal, since the pixel reads below need an image of the expected size.
        ASSERT_EQ(Icon.size(), QSize(Size, Size));
        ASSERT_TRUE(Icon.hasAlphaChannel());
        // The corner shows through (only partly at 16 pixels, where the frame fills the icon).
        EXPECT_LT(qAlpha(Icon.pixel(0, 0)), 160);
        EXPECT_EQ(qAlpha(Icon.pixel(Size / 2, Size / 2)), 255);
    }
}

TEST_F(ResGenRun, AManifestWithoutTheSplashPictureGivesNoProgramIcon) {
    // The row itself is valid, so the failure comes from the absent splash picture alone.
    const TRun R = Run("Stop.Bmp  process-stop  16\n");
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_NE(R.Errors.find("no Splash.bmp row"), std::string::npos) << R.Errors;
}

TEST_F(ResGenRun, RefusesBadRowsNamingTheLine) {
    const struct {
        const char* Row;
        const char* Error;
    } Cases[] = {
        {"X.bmp  no-such-icon  16", "has no icon no-such-icon"},
        {"X.bmp  go-up@spin    16", "unknown icon change @spin"},
        {"X.bmp  go-up", ":2: expected three fields"},
        {"X.bmp  go-up  16  extra", ":2: expected three fields"},
        {"X.bmp  go-up  sixteen", ":2: the size is not a number"},
        {"X.bmp  go-up  200", ":2: the size must be 8 to 64"},
        {"../X.bmp  go-up  16", ":2: the file name must be a plain name"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Row);
        const TRun R = Run(std::string("# one row\n") + Case.Row + "\n");
        EXPECT_EQ(R.ExitCode, 1);
        EXPECT_NE(R.Errors.find(Case.Error), std::string::npos) << R.Errors;
        // The directory is shared by the cases, so a bitmap left by one of them would also fail
        // those after it.
        EXPECT_FALSE(QFile::exists(Dir.filePath("Bmps/X.bmp")));
    }
}

TEST(FlattenGlyph, KeysTransparentPixelsAndKeepsVisibleOnesOffTheKey) {
    // The alphas 40 and 128 lie on either side of the limit below which a pixel is keyed.
    const struct {
        QRgb In;
        bool Keyed;
    } Cases[] = {
        {qRgba(0, 0, 0, 0), true},          // fully transparent
        {qRgba(200, 10, 10, 40), true},     // faint edge
        {qRgba(255, 0, 255, 255), false},   // opaque magenta is not the key
        {qRgba(0, 0, 0, 255), false},
        {qRgba(255, 0, 0, 128), false},     // half transparent, laid onto the face
    };
    // In this format the raw pixel is the plain QRgb, so fill stores colour and alpha just as the
    // table gives them.
    QImage Glyph(2, 2, QImage::Format_ARGB32);
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.In);
        Glyph.fill(Case.In);
        const std::vector<uint32_t> Out = FlattenGlyph(Glyph);
        // The result runs row by row from the top: in a 2 x 2 glyph index 1 is top-right and 2
        // bottom-left. As the bottom-left pixel is keyed even in an opaque glyph, the case itself
        // is judged at index 1.
        EXPECT_EQ(Out[2], GlyphKeyColor);   // bottom-left always
        EXPECT_EQ(Out[1] == GlyphKeyColor, Case.Keyed);
        if (!Case.Keyed) {
            // A kept pixel comes out opaque, also when it went in half transparent.
            EXPECT_EQ(Out[1] >> 24, 0xFFu);
        }
    }
    Glyph.fill(qRgba(255, 0, 0, 128));
    // Alpha 128 mixes about half red with half face colour. A face green of 200, for example,
    // would give a green of about 100, while unblended red would leave it at 0.
    const uint32_t Blended = FlattenGlyph(Glyph)[0];
    EXPECT_GT(qRed(Blended), 200);
    EXPECT_GT(qGreen(Blended), 80);   // the face shows through
    EXPECT_LT(qGreen(Blended), 160);
}

}  // namespace
