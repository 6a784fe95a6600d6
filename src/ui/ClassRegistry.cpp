/*
 * Keeps one process-wide map from class names to factories, guarded by a mutex. Registration,
 * removal and lookup fold the name to upper case with Key and hold the lock while they touch the
 * map. FindClass builds on GetClass and turns an empty result into an exception.
 */
#include "ui/ClassRegistry.h"

#include <map>
#include <mutex>

namespace ClassRegistryImpl {

std::string Key(std::string_view Name) {
    std::string K(Name);
    for (char& C : K)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return K;
}

struct TRegistry {
    std::mutex Lock;
    std::map<std::string, TPersistentClass> Classes;
};

TRegistry& Registry() {
    static TRegistry R;
    return R;
}

}  // namespace ClassRegistryImpl

void RegisterClass(std::string_view ClassName, TPersistentFactory Factory) {
    auto& R = ClassRegistryImpl::Registry();
    std::lock_guard Guard(R.Lock);
    // emplace leaves an existing entry alone: once "TEdit" is in, registering "tedit" meets the
    // key TEDIT and changes nothing.
    R.Classes.emplace(ClassRegistryImpl::Key(ClassName), TPersistentClass{std::string(ClassName), Factory});
}

void UnRegisterClass(std::string_view ClassName) {
    auto& R = ClassRegistryImpl::Registry();
    std::lock_guard Guard(R.Lock);
    R.Classes.erase(ClassRegistryImpl::Key(ClassName));
}

TPersistentClass GetClass(std::string_view ClassName) {
    auto& R = ClassRegistryImpl::Registry();
    std::lock_guard Guard(R.Lock);
    auto It = R.Classes.find(ClassRegistryImpl::Key(ClassName));
    // Returned by value, so the result stays usable after the lock is released.
    return It == R.Classes.end() ? TPersistentClass{} : It->second;
}

TPersistentClass FindClass(std::string_view ClassName) {
    TPersistentClass C = GetClass(ClassName);
    if (!C) throw EClassNotFound(SClassNotFound, {ClassName});
    return C;
}
