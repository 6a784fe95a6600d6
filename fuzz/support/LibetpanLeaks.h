// libetpan's known leaks, each named by one function of its report, built into the fuzz targets
// that run libetpan (LeakSanitizer reads them when it starts), so that a fuzz run goes on past
// them and still stops at any other leak. Each is listed for libetpan's maintainers in the guide
// (docs/architecture.md, "Mail"). Include this in one file of a target.
#pragma once

// libetpan is built without frame pointers: the quick unwinder stops at its first frame, and a
// leak is named by a function further up.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return
        // The greeting of a server that answers BYE.
        "leak:mailimap_greeting_new\n"
        // A string of a list in a FETCH response that fails to parse further on.
        "leak:mailimap_astring_parse\n"
        // A literal's text in a FETCH response that fails to parse further on.
        "leak:mailimap_nstring_parse\n"
        // An atom of a list in a response that fails to parse further on.
        "leak:mailimap_atom_parse\n"
        // A parameter list of a body's structure in a response that fails to parse further on.
        "leak:mailimap_body_fld_param_new\n"
        // A body section's name in a FETCH response that fails to parse further on.
        "leak:mailimap_section_spec_new\n";
}
