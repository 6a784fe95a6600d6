// The image-list binding the buttons share: a list, the image within it, and the change link
// through which the list's changes reach the control.
#pragma once

#include "buttons/KitChangeLink.h"

#include <cstdint>
#include <functional>
#include <memory>

class TComponent;
class TKitCustomImageList;
class TKitGlyph;

class TKitImageBinding {
public:
    // Changed runs whenever the bound image may have changed.
    TKitImageBinding(TComponent* Client, std::function<void()> Changed);
    ~TKitImageBinding();
    TKitImageBinding(const TKitImageBinding&) = delete;
    TKitImageBinding& operator=(const TKitImageBinding&) = delete;

    TKitCustomImageList* ImageList() const { return FImageList; }
    // Moves the change link to the new list and asks for its free notification.
    void SetImageList(TKitCustomImageList* Value);
    int32_t ImageIndex() const { return FImageIndex; }
    // Negative or unchanged values are ignored.
    void SetImageIndex(int32_t Value);
    int32_t ListIndex() const { return FListIndex; }
    void SetListIndex(int32_t Value);
    // The bound list is being freed: forget it (it unlinks its clients itself).
    void ListFreed() { FImageList = nullptr; }
    // Gives Glyph a copy of the bound image, or empties it when there is none.
    void CopyInto(TKitGlyph& Glyph) const;

private:
    TComponent* FClient;
    std::function<void()> FChanged;
    TKitCustomImageList* FImageList = nullptr;
    int32_t FImageIndex = 0;
    int32_t FListIndex = 0;
    std::unique_ptr<TKitChangeLink> FLink;
};
