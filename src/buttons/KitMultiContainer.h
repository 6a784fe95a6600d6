// TKitContainer: one list of each kind; the global instance, to which forms refer by the
// signatures "KitBML30" and "KitIML30"; and the list files, a signature and an indexed
// container stream.
#pragma once

#include "buttons/KitChangeLink.h"

#include <string>

class TKitBitmapList;
class TKitCustomContainer;
class TKitCustomImageList;
class TKitImageList;
class TKitStringList;
class TKitWaveList;
class TStream;

class TKitContainer : public TKitBaseController {
public:
    explicit TKitContainer(TComponent* AOwner);
    ~TKitContainer() override;
    const char* ClassName() const override { return "TKitContainer"; }

    TKitBitmapList* BitmapList() const { return FBitmapList; }
    TKitImageList* ImageList() const { return FImageList; }
    TKitStringList* StringList() const { return FStringList; }
    TKitWaveList* WaveList() const { return FWaveList; }

private:
    // A list changed: a container other than the global one that is being designed pushes the
    // list into the global container; then the container's own change runs.
    void ListChanged(TObject* Sender);

    TKitBitmapList* FBitmapList;
    TKitImageList* FImageList;
    TKitStringList* FStringList;
    TKitWaveList* FWaveList;
};

// The global container, made on first use and freed when the program ends.
TKitContainer* GlobalContainer();
// List is the global container's bitmap or image list.
bool IsGlobalList(TKitCustomImageList* List);
// "KitBML30" or "KitIML30" for a global list, empty otherwise.
std::string GlobalListRef(TKitCustomImageList* List);
// The global list a signature names, or null.
TKitCustomImageList* ReadGlobalListRef(const std::string& Signature);

// The signature of list-file kind Kind (0..5), e.g. "KitIML30".
const char* KitListSignature(int Kind);
// The kind whose 9-byte signature (length byte 8 and the text) starts Stream, 6 for none; the
// stream is read from its position.
int KitListFileKind(TStream& Stream);
// The signature of the container's kind and its items, indexed.
void WriteListFile(TStream& Stream, TKitCustomContainer* List);
// Raises EReadError when the signature is not the container's kind.
void ReadListFile(TStream& Stream, TKitCustomContainer* List);
