// Saving a large picture without freezing the window: the page, taken on the GUI thread as a
// TPixPageSave (its pixels shared with the page), is encoded and written on a worker behind the
// progress window (app/WorkProgress.h), which names the file once the save has taken a second.
//
// The window offers no Cancel: the engine's write is atomic, and whether the temporary file has
// already taken the old file's place is known only on the worker, so a Cancel that ends the wait
// at once could tell the user "not saved" of a file that is then replaced anyway. A save takes
// seconds at most, and the window repaints meanwhile.
#pragma once

#include "imaging/PixMain.h"
#include "rtl/FileKind.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// How long a save runs (the program's clock) before the progress window shows.
inline constexpr uint64_t PictureSaveShowAfterMs = 1000;

// Writes Save as FileName: a page of fewer than PictureWorkMinPixels at once on the calling
// thread, a larger one on a worker while the window goes on. Asked, when the user was asked about
// replacing FileName, is what FileName led to then: the worker writes only while it still leads
// there (TAskedTarget). The engine's code; Reason tells why the save failed, as a clause after a
// colon (the engine's code in the program's words, PixSaveFailureWords, or what the write raised).
int32_t WritePageSave(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                      const std::optional<TWriteIdentity>& Asked, std::string& Reason);
