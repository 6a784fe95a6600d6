// The values of a parameter dialog, each bound to a field of its dialog component (a 32-bit
// number or colour, or a Boolean): the field gives the row its starting value and takes the
// user's value back after OK.
#pragma once

#include "imaging/PixDlgForm.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TPixDlgField {
    TPixDlgRow Row;
    int32_t* Int = nullptr;
    bool* Bool = nullptr;

    int32_t Get() const { return Int ? *Int : (*Bool ? 1 : 0); }
    void Set(int32_t Value) const {
        if (Int) *Int = Value;
        else *Bool = Value != 0;
    }
};

using TPixDlgChoices = std::vector<std::pair<std::string, int32_t>>;

// The colour channels a filter or a colour change works on (all, red, green, blue).
const TPixDlgChoices& PixDlgChannels();

TPixDlgField NumberField(const std::string& Caption, int32_t& Field, int32_t Min, int32_t Max);
TPixDlgField CheckField(const std::string& Caption, bool& Field);
TPixDlgField ChoiceField(const std::string& Caption, int32_t& Field, TPixDlgChoices Choices);
TPixDlgField ColorField(const std::string& Caption, int32_t& Field);
