// The default colour scheme and options, set before the settings files are read.
#pragma once

class TGlobals;

// The 25 default colours; the thumbnail size becomes 2.0 cm (SetDefaultOptions, which always
// follows, makes it 2.2 cm).
void SetDefaultColors(TGlobals& G);
void SetDefaultOptions(TGlobals& G);
