// Attaching a collection feature's part to a main form and finding it there again.
#pragma once

#include "app/FormFeature.h"
#include "app/LumivexM.h"

#include <memory>
#include <stdexcept>

// The part of type T attached to Form, or null when none is.
template <class T> T* FindFormFeature(TLumivex1& Form) {
    for (const std::unique_ptr<TFormFeature>& Part : Form.FeatureParts)
        if (T* Feature = dynamic_cast<T*>(Part.get())) return Feature;
    return nullptr;
}

// The part of type T attached to Form; a form made without the feature is a caller's error.
template <class T> T& FormFeature(TLumivex1& Form) {
    if (T* Feature = FindFormFeature<T>(Form)) return *Feature;
    throw std::logic_error("The main form has no such feature attached");
}

// Makes a T for Form and attaches it; Form owns it from now on.
template <class T> T& AttachFormFeature(TLumivex1& Form) {
    auto Part = std::make_unique<T>(Form);
    T& Feature = *Part;
    Form.FeatureParts.push_back(std::move(Part));
    return Feature;
}
