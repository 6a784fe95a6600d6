// A MIME parameter written in sections (RFC 2231): Name*0, Name*1, ... or Name* alone, joined in
// order; a section named with a trailing "*" is percent-encoded ("%41" is "A"), the first of
// them after its character set and language ("shift_jis'ja'%93%FA"). The MIME parser keeps
// such sections as parameters of those names: a boundary and an attachment's name are read here.
#pragma once

#include <libetpan/libetpan.h>

#include <string>
#include <string_view>

namespace MimeSections {

struct TValue {
    std::string Charset; // as the first section names it; empty when it names none
    std::string Bytes;   // the sections' bytes, joined; empty when there are none
    std::string Written; // the same as written, percent signs and all
};

// The value Name (lower-case) has in sections in Parameters: a list of mailmime_parameter, or of
// mailmime_disposition_parm when Disposition.
TValue Joined(clist* Parameters, std::string_view Name, bool Disposition = false);

} // namespace MimeSections
