/*
 * Maps a type to a factory and an optional shared instance, all behind one lock. Registering
 * replaces the type's entry; a fetch runs the factory or hands out the shared instance, which it
 * creates when there is none yet.
 */
#include "platform/forms/DependencyService.h"

namespace Platform::Forms {
namespace {

struct Registration {
    std::function<std::shared_ptr<void>()> factory;
    // Null until the first global fetch, except for a singleton, which brings its instance along.
    std::shared_ptr<void> global;
};

// NOTE: recursive, because creating an instance may fetch another service.
std::recursive_mutex& RegistryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<std::type_index, Registration>& Registry() {
    static std::map<std::type_index, Registration> registry;
    return registry;
}

} // namespace

void DependencyService::Add(std::type_index type, Factory factory) {
    std::lock_guard lock(RegistryMutex());
    // Registering a type again also drops the registry's hold on the old shared instance, so the
    // next global fetch uses the new factory.
    Registry()[type] = Registration{std::move(factory), nullptr};
}

void DependencyService::AddSingleton(std::type_index type, std::shared_ptr<void> instance) {
    std::lock_guard lock(RegistryMutex());
    Registry()[type] = Registration{[instance] { return instance; }, instance};
}

std::shared_ptr<void> DependencyService::Fetch(std::type_index type, DependencyFetchTarget target) {
    std::lock_guard lock(RegistryMutex());
    auto found = Registry().find(type);
    if (found == Registry().end())
        return nullptr;
    if (target == DependencyFetchTarget::NewInstance)
        return found->second.factory();
    // A factory that returns null leaves the slot empty, so the next global fetch runs it again.
    if (!found->second.global) {
        auto instance = found->second.factory();
        // The factory may have fetched other services: look the entry up again.
        Registry()[type].global = std::move(instance);
    }
    return Registry()[type].global;
}

void DependencyService::Clear() {
    std::lock_guard lock(RegistryMutex());
    Registry().clear();
}

} // namespace Platform::Forms
