// The class registry: maps class names to factories, so that component streams can create the
// components they name.
#pragma once

#include "rtl/Exceptions.h"
#include "ui/Component.h"

#include <string>
#include <string_view>
#include <type_traits>

LUMIVEX_EXCEPTION(EClassNotFound, EFilerError);

inline constexpr const char* SClassNotFound = "Class %s not found";

// Creates an instance of a registered class; components receive their owner, other persistent
// classes ignore it.
using TPersistentFactory = TPersistent* (*)(TComponent* AOwner);

struct TPersistentClass {
    std::string Name;
    TPersistentFactory Create = nullptr;
    explicit operator bool() const { return Create != nullptr; }
};

// Registers Factory under ClassName (replacing nothing: a second registration of the same
// name is ignored).
void RegisterClass(std::string_view ClassName, TPersistentFactory Factory);
// Registers T under ClassName (the name its instances report through ClassName()).
template <class T>
void RegisterClass(std::string_view ClassName) {
    static_assert(std::is_base_of_v<TPersistent, T>);
    if constexpr (std::is_constructible_v<T, TComponent*>)
        RegisterClass(ClassName, [](TComponent* AOwner) -> TPersistent* { return new T(AOwner); });
    else
        RegisterClass(ClassName, [](TComponent*) -> TPersistent* { return new T(); });
}
void UnRegisterClass(std::string_view ClassName);
// The registered class (compared without regard to ASCII case), or an empty one.
TPersistentClass GetClass(std::string_view ClassName);
// As GetClass, but raises EClassNotFound "Class %s not found".
TPersistentClass FindClass(std::string_view ClassName);
