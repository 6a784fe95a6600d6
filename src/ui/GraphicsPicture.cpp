#include "ui/GraphicsPicture.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsIcon.h"

#include "platform/win/GifShape.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace GraphicsPictureImpl {

// The file's extension in lower case, without the dot.
std::string ExtensionOf(const std::string& FileName) {
    std::string Ext = std::filesystem::path(FileName).extension().string();
    if (!Ext.empty())
        Ext.erase(0, 1);
    std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Ext;
}

bool QtFormat(const QList<QByteArray>& Formats, const std::string& Ext) {
    return !Ext.empty() && Formats.contains(QByteArray::fromStdString(Ext));
}

// Qt's GIF reader makes the whole screen (a side of 0 the frames' extent) before it reads the
// frames' data, and even asking the reader which format it takes a file for can run it: a GIF
// whose bytes could never fill its frames or its screen is refused before the reader is made. A
// file named .gif is one whatever its signature (Qt's reader takes it so), and so is a file of
// another name that starts as a GIF.
void RefuseUnfillableGif(const std::string& FileName, const std::string& Ext) {
    QFile File(QString::fromStdString(FileName));
    if (!File.open(QIODevice::ReadOnly) || (Ext != "gif" && !File.peek(3).startsWith("GIF")))
        return;  // the reader says why a file cannot be opened
    const QByteArray Bytes = File.readAll();
    TGifShape Shape;
    if (ReadGifShape(reinterpret_cast<const uint8_t*>(Bytes.constData()), static_cast<size_t>(Bytes.size()), Shape) &&
        !GifShapeFillable(Shape))
        throw EInvalidGraphic("Cannot read the picture \"" + FileName + "\": its GIF data cannot fill the size it declares");
}

// The most pixels a byte of a picture file read through Qt may give: above JPEG's 512 and a
// run-length bitmap's 2 048, and what photographs and drawings reach in PNG (only a nearly blank
// picture of one bit a pixel packs tighter). A file of 1 KB makes at most 4 megapixels then: 16 MB
// in Qt's image and 12 MB in the bitmap made of it.
constexpr uint64_t MostPixelsPerByte = 4096;

// Refuses a picture of Size that FileBytes could not fill. A reader that cannot tell the size
// gives -1 x -1; Qt's bitmap reader gives a picture stored top down a negative height.
void RefuseUnfillable(const std::string& FileName, const QSize& Size, uint64_t FileBytes) {
    const auto Side = [](int V) { return static_cast<uint64_t>(std::abs(static_cast<int64_t>(V))); };
    if (Side(Size.width()) * Side(Size.height()) > FileBytes * MostPixelsPerByte)
        throw EInvalidGraphic("Cannot read the picture \"" + FileName + "\": its data cannot fill the size it declares");
}

}  // namespace GraphicsPictureImpl

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange)
        OnChange(this);
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> Value) {
    FGraphic = std::move(Value);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
    if (Value == nullptr) {
        TakeGraphic(nullptr);
        return;
    }
    if (Value == FGraphic.get())
        return;
    std::unique_ptr<TGraphic> Copy;
    if (dynamic_cast<TBitmap*>(Value))
        Copy = std::make_unique<TBitmap>();
    else if (dynamic_cast<TIcon*>(Value))
        Copy = std::make_unique<TIcon>();
    else
        throw EInvalidGraphic(std::string("A picture cannot hold a ") + Value->ClassName());
    Copy->Assign(Value);
    TakeGraphic(std::move(Copy));
}

void TPicture::SetBitmap(TBitmap* Value) { SetGraphic(Value); }
void TPicture::SetIcon(TIcon* Value) { SetGraphic(Value); }

void TPicture::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetGraphic(nullptr);
    } else if (auto* P = dynamic_cast<TPicture*>(Source)) {
        if (P != this)
            SetGraphic(P->Graphic());
    } else if (auto* G = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(G);
    } else {
        TPersistent::Assign(Source);
    }
}

TBitmap* TPicture::Bitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic.get()))
        TakeGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(FGraphic.get()))
        TakeGraphic(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

int32_t TPicture::Width() { return FGraphic ? FGraphic->Width() : 0; }
int32_t TPicture::Height() { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const std::string& FileName) {
    using namespace GraphicsPictureImpl;
    const std::string Ext = ExtensionOf(FileName);
    std::unique_ptr<TGraphic> Graphic;
    if (Ext == "bmp") {
        Graphic = std::make_unique<TBitmap>();
        Graphic->LoadFromFile(FileName);
    } else if (Ext == "ico" || Ext == "cur") {
        Graphic = std::make_unique<TIcon>();
        Graphic->LoadFromFile(FileName);
    } else if (QtFormat(QImageReader::supportedImageFormats(), Ext)) {
        RefuseUnfillableGif(FileName, Ext);
        QImageReader Reader(QString::fromStdString(FileName));
        const uint64_t FileBytes = static_cast<uint64_t>(QFileInfo(QString::fromStdString(FileName)).size());
        // From the header where the reader tells the size, else before the picture is converted.
        RefuseUnfillable(FileName, Reader.size(), FileBytes);
        QImage Image = Reader.read();
        if (Image.isNull())
            throw EInvalidGraphic("Cannot read the picture \"" + FileName + "\": " + Reader.errorString().toStdString());
        RefuseUnfillable(FileName, Image.size(), FileBytes);
        auto Bitmap = std::make_unique<TBitmap>();
        Bitmap->LoadFromImage(Image);
        Graphic = std::move(Bitmap);
    } else {
        throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
    }
    TakeGraphic(std::move(Graphic));
}

void TPicture::SaveToFile(const std::string& FileName) {
    using namespace GraphicsPictureImpl;
    if (!FGraphic)
        return;
    const std::string Ext = ExtensionOf(FileName);
    auto* Bitmap = dynamic_cast<TBitmap*>(FGraphic.get());
    if (Bitmap != nullptr && Ext != "bmp" && QtFormat(QImageWriter::supportedImageFormats(), Ext)) {
        // Written to a temporary file beside the target, then renamed over it.
        QSaveFile File(QString::fromStdString(FileName));
        QImageWriter Writer(&File, QByteArray::fromStdString(Ext));
        if (!File.open(QIODevice::WriteOnly) || !Writer.write(Bitmap->ToImage()) || !File.commit())
            throw EInvalidGraphic("Cannot write the picture \"" + FileName + "\": " + Writer.errorString().toStdString());
        return;
    }
    FGraphic->SaveToFile(FileName);
}
