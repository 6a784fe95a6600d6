// TClipboard over QClipboard: text, pictures and formats registered by name, written together
// between Open and Close. One instance: Clipboard().
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMimeData;
class TBitmap;
class TPersistent;
class TPicture;

// Standard clipboard formats.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;

// The same name always gives the same format number, from 0xC000 up (names compared without
// regard to ASCII case); 0 for an empty name. Registered formats are exchanged with other
// programs under their MIME type: the name itself when it is one ("text/html"), otherwise
// "application/x-lumivex-" followed by the name.
UINT RegisterClipboardFormat(const std::string& Name);
// The registered name of a format ("" for standard or unknown formats).
std::string GetClipboardFormatName(UINT Format);
// The MIME type a format is exchanged as: "text/plain" for the text formats, "text/uri-list"
// for CF_HDROP, the image type for CF_BITMAP and CF_DIB, the registered type otherwise ("" for
// unknown formats).
std::string ClipboardFormatMimeType(UINT Format);
// The registered formats, in order of registration.
std::vector<UINT> RegisteredClipboardFormats();
// Whether Data offers Format.
bool MimeDataHasFormat(const QMimeData& Data, UINT Format);

LUMIVEX_EXCEPTION(EClipboardException, Exception);

class TClipboard : public TObject {
public:
    TClipboard();
    ~TClipboard() override;
    const char* ClassName() const override { return "TClipboard"; }

    // Between Open and Close every write adds a format to one set that replaces the
    // clipboard's contents at the final Close; outside it each write replaces them at once.
    // Opens nest.
    void Open();
    void Close();
    // Empties the clipboard (or the set being written).
    void Clear();

    std::string AsText() const;
    void SetAsText(const std::string& Value);
    bool HasFormat(UINT Format) const;
    // A picture (a TPicture, TBitmap or other graphic) onto the clipboard as a bitmap.
    void Assign(TPersistent* Source);
    // The clipboard's picture into Dest; raises EClipboardException when there is none.
    void GetBitmap(TBitmap* Dest) const;
    void GetPicture(TPicture* Dest) const;
    // The bytes of a registered format (empty when not there) / puts them on the clipboard.
    std::string GetAsBytes(UINT Format) const;
    void SetAsBytes(UINT Format, const std::string& Bytes);

private:
    QMimeData& Pending();
    void Commit();
    const QMimeData* Current() const;
    int FOpenCount = 0;
    std::unique_ptr<QMimeData> FPending;
};

// The application's clipboard.
TClipboard* Clipboard();
