/*
 * Turns an icon expression into a square image and then into an opaque bitmap file. The theme
 * object lists its size folders once, when it is built, and later lookups search only those.
 * Composing takes the base from the theme or draws the tick, applies the changes from left to
 * right, and lays the badge on last, so no change touches the badge. Writing then replaces alpha
 * with the key colour, because the 24-bit file has no room for it.
 */
#include "GlyphMaker.h"

#include "platform/win/BmpFormat.h"
#include "rtl/FileUtils.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Alpha below this is transparent; above it the pixel is laid onto the face colour.
constexpr int OpaqueAlpha = 96;
constexpr QRgb FaceColor = 0xFFE0E0E0;

// The fill is needed because a new QImage starts with undefined pixels, and callers paint only
// part of the area.
QImage BlankGlyph(int Size) {
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    return Image;
}

// Strokes one path twice: the wide dark line goes first and the narrower light one covers its
// middle, leaving a rim of 0.055 * Size on each side, about 0.9 pixels at size 16.
QImage Tick(int Size) {
    QImage Image = BlankGlyph(Size);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    QPainterPath Path;
    Path.moveTo(Size * 0.16, Size * 0.55);
    Path.lineTo(Size * 0.40, Size * 0.80);
    Path.lineTo(Size * 0.86, Size * 0.20);
    P.strokePath(Path, QPen(QColor(0x2e, 0x6b, 0x00), Size * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.strokePath(Path, QPen(QColor(0x73, 0xd2, 0x16), Size * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return Image;
}

QImage Changed(QImage Image, std::string_view Change, int Size) {
    // Straight alpha lets the loops below alter colour alone; inverting premultiplied values could
    // push a channel above its alpha.
    Image = Image.convertToFormat(QImage::Format_ARGB32);
    if (Change == "flip") return Image.mirrored(false, true);
    if (Change == "tiles") {
        const QImage Small = Image.scaled(Size / 2, Size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage Tiles = BlankGlyph(Size);
        QPainter P(&Tiles);
        // The second tile starts at Size - Size / 2, so it ends flush with the edge for odd sizes
        // too: at 17, tiles of 8 sit at 0 and 9, and column 8 stays transparent.
        for (int Y : {0, Size - Size / 2})
            for (int X : {0, Size - Size / 2}) P.drawImage(X, Y, Small);
        return Tiles;
    }
    const bool Grey = Change == "grey";
    if (!Grey && Change != "invert") throw std::runtime_error("unknown icon change @" + std::string(Change));
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb C = Row[X];
            if (Grey) {
                // Squeezes brightness into the upper half: black becomes 128, and white 128 + 127
                // = 255.
                const int G = 128 + qGray(C) / 2;
                Row[X] = qRgba(G, G, G, qAlpha(C));
            } else {
                Row[X] = qRgba(255 - qRed(C), 255 - qGreen(C), 255 - qBlue(C), qAlpha(C));
            }
        }
    }
    return Image;
}

}  // namespace

TIconTheme::TIconTheme(std::string Root) : FRoot(std::move(Root)) {
    static const std::regex SizeFolder(R"((\d+)x(\d+))");
    std::error_code Error;
    // With an error code, a folder that cannot be opened yields no entries and so ends in the "no
    // icon theme" error below.
    for (const auto& Entry : fs::directory_iterator(FRoot, Error)) {
        std::smatch M;
        const std::string Name = Entry.path().filename().string();
        if (Entry.is_directory() && std::regex_match(Name, M, SizeFolder) && M[1] == M[2])
            FSizes.push_back(std::stoi(M[1]));
    }
    if (FSizes.empty()) throw std::runtime_error("no icon theme with size folders in " + FRoot);
    std::sort(FSizes.begin(), FSizes.end());
}

QImage TIconTheme::Load(const std::string& Name, int Size) const {
    // Sizes in order of preference: the smallest not below Size, larger ones, then smaller ones.
    std::vector<int> Order;
    // Both loops rely on the ascending order of FSizes. With 16, 22, 32 and 48 and a Size of 24,
    // the order is 32, 48, 22, 16.
    for (int S : FSizes)
        if (S >= Size) Order.push_back(S);
    for (auto It = FSizes.rbegin(); It != FSizes.rend(); ++It)
        if (*It < Size) Order.push_back(*It);
    for (int S : Order) {
        const fs::path Folder = fs::path(FRoot) / (std::to_string(S) + "x" + std::to_string(S));
        std::error_code Error;
        // Contexts come in no defined order, so a name found in two of them is taken from
        // whichever is listed first. A size folder that cannot be opened counts as empty, and the
        // search moves on.
        for (const auto& Context : fs::directory_iterator(Folder, Error)) {
            const fs::path File = Context.path() / (Name + ".png");
            if (!fs::exists(File)) continue;
            QImage Image(QString::fromStdString(File.string()));
            // A file that exists but does not decode stops the search; no other size is tried.
            if (Image.isNull()) throw std::runtime_error("cannot read the icon " + File.string());
            // Premultiplied before scaling, so that hidden colours of transparent pixels do not
            // bleed into the edges.
            Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (S != Size) Image = Image.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return Image;
        }
    }
    throw std::runtime_error("the icon theme " + FRoot + " has no icon " + Name);
}

QImage ComposeGlyph(const TIconTheme& Theme, const std::string& Expression, int Size) {
    // Without a '+', Plus is npos and substr keeps the whole expression; the same holds for '@'
    // below.
    const size_t Plus = Expression.find('+');
    const std::string BasePart = Expression.substr(0, Plus);
    size_t At = BasePart.find('@');
    const std::string BaseName = BasePart.substr(0, At);
    QImage Image = BaseName == "tick" ? Tick(Size) : Theme.Load(BaseName, Size);
    while (At != std::string::npos) {
        const size_t Next = BasePart.find('@', At + 1);
        // For "go-up@grey@flip", At is 5 and Next 10, giving "grey"; then Next is npos, and the
        // oversized length is cut at the end, giving "flip".
        Image = Changed(Image, std::string_view(BasePart).substr(At + 1, Next - At - 1), Size);
        At = Next;
    }
    Image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (Plus != std::string::npos) {
        // Rounds five eighths to the nearest pixel: at 22, 13.75 becomes 14 and the badge starts
        // at 8.
        const int BadgeSize = (Size * 5 + 4) / 8;
        const QImage Badge = Theme.Load(Expression.substr(Plus + 1), BadgeSize);
        QPainter P(&Image);
        P.drawImage(Size - BadgeSize, Size - BadgeSize, Badge);
    }
    return Image.convertToFormat(QImage::Format_ARGB32);
}

std::vector<uint32_t> FlattenGlyph(const QImage& Glyph) {
    // Mix multiplies by alpha itself, so premultiplied colours would be darkened twice.
    const QImage Image = Glyph.convertToFormat(QImage::Format_ARGB32);
    const int W = Image.width(), H = Image.height();
    std::vector<uint32_t> Pixels(static_cast<size_t>(W) * H);
    for (int Y = 0; Y < H; ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < W; ++X) {
            const QRgb C = Row[X];
            const int A = qAlpha(C);
            uint32_t Out = GlyphKeyColor;
            if (A >= OpaqueAlpha) {
                // Adding 127 rounds to the nearest value: black at alpha 96 over 224 is 139.67 and
                // gives 140.
                const auto Mix = [A](int Fore, int Back) { return (Fore * A + Back * (255 - A) + 127) / 255; };
                Out = qRgb(Mix(qRed(C), qRed(FaceColor)), Mix(qGreen(C), qGreen(FaceColor)),
                           Mix(qBlue(C), qBlue(FaceColor)));
                if (Out == GlyphKeyColor) Out -= 1;   // a visible pixel never reads as transparent
            }
            Pixels[static_cast<size_t>(Y) * W + X] = Out;
        }
    }
    // Overwrites even a visible pixel in that corner. The guard matters because an empty glyph has
    // no last row to index.
    if (H > 0 && W > 0) Pixels[static_cast<size_t>(H - 1) * W] = GlyphKeyColor;
    return Pixels;
}

void WriteGlyphBmp(const QImage& Glyph, const std::string& FileName) {
    const std::vector<uint32_t> Pixels = FlattenGlyph(Glyph);
    const std::vector<uint8_t> Bytes = WriteBmp(DibFromArgb32(Pixels.data(), Glyph.width(), Glyph.height(), 24));
    AtomicWriteFile(FileName, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}
