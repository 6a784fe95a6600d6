/*
 * Builds the rows of a parameter dialog, each paired with a pointer to the caller's variable, so
 * that variable must outlive the returned field.
 */
#include "imaging/PixDlgFields.h"

#include "platform/pix/PixProcess.h"

TPixDlgField NumberField(const std::string& Caption, int32_t& Field, int32_t Min, int32_t Max) {
    return {{Caption, TPixDlgRow::rkNumber, Min, Max, {}}, &Field, nullptr};
}

TPixDlgField CheckField(const std::string& Caption, bool& Field) {
    // One pointer is set and the other null; Get and Set pick the target by that.
    return {{Caption, TPixDlgRow::rkCheck, 0, 1, {}}, nullptr, &Field};
}

TPixDlgField ChoiceField(const std::string& Caption, int32_t& Field, TPixDlgChoices Choices) {
    return {{Caption, TPixDlgRow::rkChoice, 0, 0, std::move(Choices)}, &Field, nullptr};
}

TPixDlgField ColorField(const std::string& Caption, int32_t& Field) {
    return {{Caption, TPixDlgRow::rkColor, 0, 0xFFFFFF, {}}, &Field, nullptr};
}

// The list is built on the first call and shared afterwards.
const TPixDlgChoices& PixDlgChannels() {
    static const TPixDlgChoices Channels = {{"All", CHANNEL_MASTER}, {"Red", CHANNEL_RED}, {"Green", CHANNEL_GREEN},
                                            {"Blue", CHANNEL_BLUE}};
    return Channels;
}
