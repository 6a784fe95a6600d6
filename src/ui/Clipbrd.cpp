/*
 * Numbers clipboard formats by name, translates them to MIME types, and reads and writes the Qt
 * clipboard through them. Writes go into a pending QMimeData: outside Open, Commit hands it over
 * at once, while inside Open it collects formats until the outermost Close. Reads go through
 * Current, which prefers the pending set while one is being built. The format registry has its own
 * mutex; the open count and the pending set have no lock.
 */
#include "ui/Clipbrd.h"

#include "rtl/SysUtils.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <mutex>

namespace ClipbrdImpl {

constexpr UINT FirstRegisteredFormat = 0xC000;

struct TFormatRegistry {
    std::mutex Lock;
    std::vector<std::string> Names;  // format FirstRegisteredFormat + index
};

TFormatRegistry& Registry() {
    static TFormatRegistry R;
    return R;
}

QClipboard* SystemClipboard() {
    if (!QGuiApplication::instance()) throw EClipboardException("Cannot open clipboard");
    return QGuiApplication::clipboard();
}

}  // namespace ClipbrdImpl

UINT RegisterClipboardFormat(const std::string& Name) {
    if (Name.empty()) return 0;
    ClipbrdImpl::TFormatRegistry& R = ClipbrdImpl::Registry();
    std::lock_guard<std::mutex> G(R.Lock);
    // Names are only ever appended, so a position in the list, and with it the format number,
    // keeps its meaning once handed out. The search and the append share one lock, so two threads
    // cannot add the same name twice.
    for (size_t I = 0; I < R.Names.size(); ++I)
        if (SameText(R.Names[I], Name)) return ClipbrdImpl::FirstRegisteredFormat + static_cast<UINT>(I);
    R.Names.push_back(Name);
    return ClipbrdImpl::FirstRegisteredFormat + static_cast<UINT>(R.Names.size() - 1);
}

std::string GetClipboardFormatName(UINT Format) {
    ClipbrdImpl::TFormatRegistry& R = ClipbrdImpl::Registry();
    std::lock_guard<std::mutex> G(R.Lock);
    if (Format < ClipbrdImpl::FirstRegisteredFormat) return {};
    // 0xC002 gives index 2, the third name registered.
    const size_t I = Format - ClipbrdImpl::FirstRegisteredFormat;
    return I < R.Names.size() ? R.Names[I] : std::string();
}

std::vector<UINT> RegisteredClipboardFormats() {
    ClipbrdImpl::TFormatRegistry& R = ClipbrdImpl::Registry();
    std::lock_guard<std::mutex> G(R.Lock);
    std::vector<UINT> List;
    for (size_t I = 0; I < R.Names.size(); ++I) List.push_back(ClipbrdImpl::FirstRegisteredFormat + static_cast<UINT>(I));
    return List;
}

std::string ClipboardFormatMimeType(UINT Format) {
    switch (Format) {
        case CF_TEXT:
        case CF_UNICODETEXT: return "text/plain";
        case CF_HDROP: return "text/uri-list";
        case CF_BITMAP:
        case CF_DIB: return "application/x-qt-image";
        default: break;
    }
    // This call takes the registry lock itself, and std::mutex is not recursive, so
    // ClipboardFormatMimeType must not be called with that lock held.
    const std::string Name = GetClipboardFormatName(Format);
    if (Name.empty()) return {};
    if (Name.find('/') != std::string::npos) return Name;
    // A format named "My Data" becomes "application/x-lumivex-My-Data".
    std::string Mime = "application/x-lumivex-";
    // MIME types take no spaces.
    for (char C : Name) Mime += C == ' ' ? '-' : C;
    return Mime;
}

bool MimeDataHasFormat(const QMimeData& Data, UINT Format) {
    switch (Format) {
        case CF_TEXT:
        case CF_UNICODETEXT: return Data.hasText();
        case CF_HDROP: return Data.hasUrls();
        case CF_BITMAP:
        case CF_DIB: return Data.hasImage();
        default: break;
    }
    // Reached for registered formats only; an unknown number has an empty type and counts as not
    // offered.
    const std::string Mime = ClipboardFormatMimeType(Format);
    return !Mime.empty() && Data.hasFormat(QString::fromStdString(Mime));
}

// ---- TClipboard ----

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() = default;

void TClipboard::Open() {
    // Only the outermost Open drops a leftover set; a nested one keeps what has been written so
    // far.
    if (FOpenCount++ == 0) FPending.reset();
}

void TClipboard::Close() {
    if (FOpenCount == 0) return;
    // With nothing written since Open there is no pending set, and the clipboard keeps its
    // contents. setMimeData takes ownership of the object, hence release().
    if (--FOpenCount == 0 && FPending) ClipbrdImpl::SystemClipboard()->setMimeData(FPending.release());
}

QMimeData& TClipboard::Pending() {
    if (!FPending) FPending = std::make_unique<QMimeData>();
    return *FPending;
}

void TClipboard::Commit() {
    // Inside Open this does nothing and the set goes on growing. Outside, the hand-over leaves
    // FPending null, so the next write starts from an empty set and does not add to this one.
    if (FOpenCount == 0 && FPending) ClipbrdImpl::SystemClipboard()->setMimeData(FPending.release());
}

const QMimeData* TClipboard::Current() const {
    // After Open but before the first write, reads still see the system clipboard; from the first
    // write on they see only the pending set.
    if (FOpenCount > 0 && FPending) return FPending.get();
    return ClipbrdImpl::SystemClipboard()->mimeData();
}

void TClipboard::Clear() {
    if (FOpenCount > 0) {
        // A new empty set, not a null one: Close then has something to hand over, so the old
        // contents are replaced even if no write follows.
        FPending = std::make_unique<QMimeData>();
        return;
    }
    FPending.reset();
    ClipbrdImpl::SystemClipboard()->clear();
}

std::string TClipboard::AsText() const {
    const QMimeData* Data = Current();
    return Data && Data->hasText() ? Data->text().toStdString() : std::string();
}

void TClipboard::SetAsText(const std::string& Value) {
    Pending().setText(QString::fromStdString(Value));
    Commit();
}

bool TClipboard::HasFormat(UINT Format) const {
    const QMimeData* Data = Current();
    return Data && MimeDataHasFormat(*Data, Format);
}

void TClipboard::Assign(TPersistent* Source) {
    TBitmap* Bitmap = dynamic_cast<TBitmap*>(Source);
    // Declared at function level because Bitmap may point to it until ToImage has run below.
    TBitmap Converted;
    if (!Bitmap) {
        auto* Picture = dynamic_cast<TPicture*>(Source);
        // A null Source, or one that is neither picture nor graphic, also ends up as a null
        // Graphic and raises the same exception as an empty one.
        TGraphic* Graphic = Picture ? Picture->Graphic() : dynamic_cast<TGraphic*>(Source);
        if (!Graphic || Graphic->Empty()) throw EClipboardException("Cannot copy an empty picture to the clipboard");
        Bitmap = dynamic_cast<TBitmap*>(Graphic);
        if (!Bitmap) {
            // Other kinds of graphic are drawn onto a bitmap of their own size; a bitmap inside a
            // TPicture is used directly.
            Converted.SetSize(Graphic->Width(), Graphic->Height());
            Converted.Canvas()->Draw(0, 0, Graphic);
            Bitmap = &Converted;
        }
    }
    // Catches an empty TBitmap passed as Source itself, which skipped the check above.
    if (Bitmap->Empty()) throw EClipboardException("Cannot copy an empty picture to the clipboard");
    Pending().setImageData(Bitmap->ToImage());
    Commit();
}

void TClipboard::GetBitmap(TBitmap* Dest) const {
    const QMimeData* Data = Current();
    if (!Data || !Data->hasImage()) throw EClipboardException("The clipboard holds no picture");
    Dest->LoadFromImage(qvariant_cast<QImage>(Data->imageData()));
}

void TClipboard::GetPicture(TPicture* Dest) const {
    TBitmap Bitmap;
    GetBitmap(&Bitmap);
    Dest->SetBitmap(&Bitmap);
}

std::string TClipboard::GetAsBytes(UINT Format) const {
    const QMimeData* Data = Current();
    const std::string Mime = ClipboardFormatMimeType(Format);
    // A format that is absent and one stored with no bytes both give an empty string; HasFormat
    // can tell them apart.
    if (!Data || Mime.empty()) return {};
    const QByteArray Bytes = Data->data(QString::fromStdString(Mime));
    return std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

void TClipboard::SetAsBytes(UINT Format, const std::string& Bytes) {
    const std::string Mime = ClipboardFormatMimeType(Format);
    if (Mime.empty()) throw EClipboardException("Unknown clipboard format");
    Pending().setData(QString::fromStdString(Mime), QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    Commit();
}

TClipboard* Clipboard() {
    static TClipboard Instance;
    return &Instance;
}
