/*
 * Creates the picture and notes objects up front, so Assign can copy into them without checking
 * for null.
 */
#include "styled/StyHintInfo.h"

TStyHintInfo::TStyHintInfo() : FPicture(std::make_unique<TGDIPPicture>()), FNotes(std::make_unique<TStringList>()) {}

void TStyHintInfo::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TStyHintInfo*>(Source);
    if (!S) return;
    FTitle = S->FTitle;
    FNotes->Assign(*S->FNotes);
    FShowHelp = S->FShowHelp;
    FPicture->Assign(S->FPicture.get());
}
