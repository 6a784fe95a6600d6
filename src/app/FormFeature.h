// A part the program's composition attaches to the main form: a collection feature's state and
// behaviour. The form owns its parts without knowing their types and lets them go before its
// controls; the feature finds its own part again (collections/FormFeatures.h).
#pragma once

class TFormFeature {
public:
    virtual ~TFormFeature() = default;
};
