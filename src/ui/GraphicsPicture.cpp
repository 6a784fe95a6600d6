/*
 * Owns at most one graphic and swaps it as a whole. SetGraphic, Assign, LoadFromFile and the
 * Bitmap and Icon getters finish the new graphic first and then pass it to TakeGraphic, the one
 * place that replaces FGraphic, so an exception on the way leaves the old picture in place.
 * TakeGraphic also hooks the graphic's OnChange, so later edits of the graphic reach the picture's
 * own OnChange.
 */
#include "ui/GraphicsPicture.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsIcon.h"

#include "platform/win/QtPicture.h"
#include "rtl/UserFile.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace GraphicsPictureImpl {

// The file's extension in lower case, without the dot.
std::string ExtensionOf(const std::string& FileName) {
    // "Photo.old.PNG" gives ".PNG" here and "png" at the end; a name without an extension gives an
    // empty string.
    std::string Ext = std::filesystem::path(FileName).extension().string();
    if (!Ext.empty())
        Ext.erase(0, 1);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Ext;
}

bool QtFormat(const QList<QByteArray>& Formats, const std::string& Ext) {
    return !Ext.empty() && Formats.contains(QByteArray::fromStdString(Ext));
}

}  // namespace GraphicsPictureImpl

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange)
        OnChange(this);
}

// Destroys the graphic held before, so pointers got earlier from Graphic(), Bitmap() or Icon()
// dangle after this call.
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
    // The copy is a plain TBitmap or TIcon even when Value is a descendant of one.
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

// Not a plain getter: on an empty picture or one holding an icon it drops what is held and fires
// OnChange.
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
    // These extensions are tested before Qt's list, which can name them too; otherwise an icon
    // file could end up as a bitmap.
    if (Ext == "bmp") {
        Graphic = std::make_unique<TBitmap>();
        Graphic->LoadFromFile(FileName);
    } else if (Ext == "ico" || Ext == "cur") {
        Graphic = std::make_unique<TIcon>();
        Graphic->LoadFromFile(FileName);
    } else if (QtFormat(QImageReader::supportedImageFormats(), Ext)) {
        // Held to what the file's bytes could fill, as every picture Qt reads (platform/win/QtPicture.h);
        // opened as every file the user names is.
        TUserFile Opened(FileName);
        if (!Opened.Ok()) throw EInvalidGraphic(Opened.Problem());
        QFile File;
        // Release gives up the handle, and AutoCloseHandle makes the QFile close it.
        File.open(Opened.Release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        const TQtPicture Read = ReadQtPicture(File, static_cast<uint64_t>(File.size()), QByteArray::fromStdString(Ext));
        if (Read.Image.isNull())
            throw EInvalidGraphic("Cannot read the picture \"" + FileName + "\": " + Read.Problem);
        auto Bitmap = std::make_unique<TBitmap>();
        Bitmap->LoadFromImage(Read.Image);
        Graphic = std::move(Bitmap);
    } else {
        throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
    }
    TakeGraphic(std::move(Graphic));
}
