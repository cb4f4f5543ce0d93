/*
 * Finds an object's properties and events by name and lists all that were registered. Registration
 * adds entries to one registry shared by the whole program: events are indexed at once, properties
 * wait until a look-up or a listing asks for them. A mutex guards each access to the registry.
 */
#include "platform/forms/MemberRegistry.h"

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Event.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Forms {
namespace {

struct Registry {
    std::mutex mutex;
    // Properties wait here until a look-up names them, since their names are known only once they exist.
    std::vector<MemberRegistry::PropertyEntry> unnamedProperties;
    std::vector<MemberRegistry::PropertyEntry> properties;
    std::map<std::string, std::vector<MemberRegistry::PropertyEntry>, std::less<>> propertiesByName;
    std::map<std::string, std::vector<MemberRegistry::EventEntry>, std::less<>> eventsByName;
    std::vector<MemberRegistry::EventEntry> events;
};

// Built on the first call, so a registration that runs during static initialisation finds it ready
// whatever the order of the source files.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The caller must hold the mutex. Emptying the waiting list at the end keeps a later call from
// entering the same properties twice.
void NamePendingProperties(Registry& registry) {
    for (const auto& entry : registry.unnamedProperties) {
        registry.propertiesByName[entry.Property().Name()].push_back(entry);
        registry.properties.push_back(entry);
    }
    registry.unnamedProperties.clear();
}

} // namespace

// Neither function is called here, so the property need not exist yet.
bool MemberRegistry::AddProperty(IsInstanceFunction isInstance, PropertyAccessor property) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.unnamedProperties.push_back({isInstance, property});
    return true;
}

bool MemberRegistry::AddEvent(std::string_view name, EventAccessor event) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    EventEntry entry{name, event};
    registry.eventsByName[std::string(name)].push_back(entry);
    registry.events.push_back(entry);
    return true;
}

const BindableProperty* MemberRegistry::FindProperty(const BindableObject& object, std::string_view name) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (!registry.unnamedProperties.empty())
        NamePendingProperties(registry);
    auto found = registry.propertiesByName.find(name);
    if (found == registry.propertiesByName.end())
        return nullptr;
    // Different types may register the same name; the first entry in order of registration whose
    // test accepts the object wins.
    for (const auto& entry : found->second) {
        if (entry.IsInstance(object))
            return &entry.Property();
    }
    return nullptr;
}

IEvent* MemberRegistry::FindEvent(BindableObject& object, std::string_view name) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.eventsByName.find(name);
    if (found == registry.eventsByName.end())
        return nullptr;
    // A null from the accessor means the entry does not fit this object, and the next one is
    // tried.
    for (const auto& entry : found->second) {
        if (auto* event = entry.Event(object))
            return event;
    }
    return nullptr;
}

void MemberRegistry::ForEachProperty(const std::function<void(const PropertyEntry&)>& visit) {
    // The visitor works on a copy, after the lock is released: it may then call FindProperty,
    // which would otherwise lock the same mutex twice. Properties registered during the walk are
    // not visited.
    std::vector<PropertyEntry> properties;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        NamePendingProperties(registry);
        properties = registry.properties;
    }
    for (const auto& entry : properties)
        visit(entry);
}

void MemberRegistry::ForEachEvent(const std::function<void(const EventEntry&)>& visit) {
    std::vector<EventEntry> events;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        events = registry.events;
    }
    for (const auto& entry : events)
        visit(entry);
}

} // namespace Platform::Forms
