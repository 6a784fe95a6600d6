// TStyHintInfo: the content of a rich ("office") hint: a title, lines of notes, a picture and a
// help-line flag.
#pragma once

#include "rtl/StringList.h"
#include "styled/GDIPicture.h"
#include "ui/Persistent.h"

#include <memory>
#include <string>

class TStyHintInfo : public TPersistent {
public:
    TStyHintInfo();
    const char* ClassName() const override { return "TStyHintInfo"; }
    // Copies everything from another TStyHintInfo (the picture's bytes, not a reference); any
    // other source is ignored.
    void Assign(TPersistent* Source) override;

    TGDIPPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }
    bool ShowHelp() const { return FShowHelp; }
    void SetShowHelp(bool Value) { FShowHelp = Value; }
    TStringList* Notes() const { return FNotes.get(); }
    void SetNotes(const TStrings& Value) { FNotes->Assign(Value); }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }

private:
    std::unique_ptr<TGDIPPicture> FPicture;
    bool FShowHelp = false;
    std::unique_ptr<TStringList> FNotes;
    std::string FTitle;
};
