/*
 * Joins a MIME parameter that was split into numbered sections, giving its bytes, its character
 * set and its text as written. Joined walks the parameter list once, sorting matching sections
 * into a map by number, then reads the map from 0 upwards. Sections may therefore stand in any
 * order in the header.
 */
#include "platform/mail/module/MimeSections.h"

#include <strings.h>

#include <charconv>
#include <map>

namespace {

using std::string_view;

// Two hex digits must follow the percent sign: "%41" becomes "A", while "%4" at the end or "%4G"
// stays as written.
std::string PercentDecoded(string_view Text) {
    std::string Bytes;
    for (size_t At = 0; At < Text.size(); ++At) {
        unsigned Value = 0;
        if (Text[At] == '%' && At + 2 < Text.size() &&
            std::from_chars(Text.data() + At + 1, Text.data() + At + 3, Value, 16).ptr == Text.data() + At + 3) {
            Bytes += static_cast<char>(Value);
            At += 2;
        } else {
            Bytes += Text[At];
        }
    }
    return Bytes;
}

// A disposition list also holds entries of other kinds, for which this gives null and the caller
// moves on.
const mailmime_parameter* ParameterOf(void* Entry, bool Disposition) {
    if (!Disposition) return static_cast<const mailmime_parameter*>(Entry);
    const auto* Parameter = static_cast<const mailmime_disposition_parm*>(Entry);
    return Parameter->pa_type == MAILMIME_DISPOSITION_PARM_PARAMETER ? Parameter->pa_data.pa_parameter : nullptr;
}

} // namespace

namespace MimeSections {

TValue Joined(clist* Parameters, string_view Name, bool Disposition) {
    TValue Result;
    if (!Parameters) return Result;
    std::map<unsigned, std::pair<std::string, string_view>> Found;
    for (clistiter* At = clist_begin(Parameters); At; At = clist_next(At)) {
        const mailmime_parameter* Parameter = ParameterOf(clist_content(At), Disposition);
        if (!Parameter || !Parameter->pa_name || !Parameter->pa_value) continue;
        const string_view Key = Parameter->pa_name;
        // The length test comes first, so that the character after the name exists when it is
        // compared with "*".
        if (Key.size() <= Name.size() || strncasecmp(Key.data(), Name.data(), Name.size()) != 0 ||
            Key[Name.size()] != '*')
            continue;
        string_view Number = Key.substr(Name.size() + 1);
        // "name*" has an empty number and is encoded section 0, "name*1*" is encoded section 1,
        // and "name*1" is plain section 1.
        const bool Encoded = Number.empty() || Number.back() == '*';
        if (!Number.empty() && Number.back() == '*') Number.remove_suffix(1);
        unsigned Index = 0;
        // Text left over after the digits, as in "name*1x", disqualifies the parameter.
        if (!Number.empty() &&
            std::from_chars(Number.data(), Number.data() + Number.size(), Index).ptr != Number.data() + Number.size())
            continue;
        string_view Value = Parameter->pa_value;
        if (Encoded && Index == 0) {
            // charset'language'value
            const size_t Quote = Value.find('\'');
            const size_t Second = Quote == string_view::npos ? string_view::npos : Value.find('\'', Quote + 1);
            // For shift_jis'ja'%93%FA the quotes stand at 9 and 12, so 13 characters go and
            // "%93%FA" remains. With fewer than two quotes the whole value is kept.
            if (Second != string_view::npos) {
                // A repeated section 0 must not change the character set, as its value is dropped
                // below.
                if (!Found.count(0)) Result.Charset = Value.substr(0, Quote);
                Value.remove_prefix(Second + 1);
            }
        }
        // The first section of a number wins. The stored view points into the parameter's own
        // text, which outlives the map.
        Found.try_emplace(Index, Encoded ? PercentDecoded(Value) : std::string(Value), Value);
    }
    // Stops at the first gap: of sections 0, 1 and 3 the last is left out, and without a section 0
    // the result is empty.
    for (unsigned Index = 0; Found.count(Index); ++Index) {
        Result.Bytes += Found[Index].first;
        Result.Written += Found[Index].second;
    }
    return Result;
}

} // namespace MimeSections
