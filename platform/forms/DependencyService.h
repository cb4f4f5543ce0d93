#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

namespace Platform::Forms {

enum class DependencyFetchTarget { GlobalInstance, NewInstance };

// The registry of platform services that start-up fills: Get<T>() finds the implementation registered for
// T. The global instance is created on its first fetch and then shared for the program's life. Safe from
// any thread.
class DependencyService {
public:
    // T is its own implementation.
    template <class T>
    static void Register() {
        Register<T, T>();
    }
    template <class TInterface, class TImplementation>
    static void Register() {
        static_assert(std::is_base_of_v<TInterface, TImplementation>);
        Add(typeid(TInterface), [] { return std::static_pointer_cast<void>(
                                         std::static_pointer_cast<TInterface>(std::make_shared<TImplementation>())); });
    }
    // An instance made elsewhere serves as the global instance (and for every new-instance fetch).
    template <class TInterface>
    static void RegisterSingleton(std::shared_ptr<TInterface> instance) {
        AddSingleton(typeid(TInterface), std::static_pointer_cast<void>(std::move(instance)));
    }

    // Null when nothing is registered for T.
    template <class T>
    static std::shared_ptr<T> Get(DependencyFetchTarget target = DependencyFetchTarget::GlobalInstance) {
        return std::static_pointer_cast<T>(Fetch(typeid(T), target));
    }

    // Forgets every registration and instance: a fresh start for the next application in the same process.
    static void Clear();

private:
    using Factory = std::function<std::shared_ptr<void>()>;
    static void Add(std::type_index type, Factory factory);
    static void AddSingleton(std::type_index type, std::shared_ptr<void> instance);
    static std::shared_ptr<void> Fetch(std::type_index type, DependencyFetchTarget target);
};

} // namespace Platform::Forms
