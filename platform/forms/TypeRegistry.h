#pragma once

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Forward.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Forms {

// What markup needs to know of an element type: how to create one, whether an object is one (for a
// style's target type and the loader's base-type checks), and the attached properties it defines.
struct ElementType {
    std::string Name;
    // Empty for an abstract type.
    std::function<std::shared_ptr<BindableObject>()> Create;
    std::function<bool(const BindableObject&)> IsInstance;
    std::vector<const BindableProperty*> AttachedProperties;
};

// Element types by markup name ("Label", "Grid", an app view's class name). Built-in types are registered by
// RegisterBuiltInTypes() (called by Forms::Init()); the app registers its own views the same way before markup
// needs them. Why by start-up calls and never by static objects: the rule in MemberRegistry.h. Safe from any
// thread.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers T under the name (replacing an earlier entry of that name).
    template <class T>
    void Register(std::string name, std::vector<const BindableProperty*> attachedProperties = {}) {
        ElementType type;
        type.Name = std::move(name);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type.Create = [] { return std::static_pointer_cast<BindableObject>(std::make_shared<T>()); };
        type.IsInstance = [](const BindableObject& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        type.AttachedProperties = std::move(attachedProperties);
        Add(std::move(type));
    }
    void Add(ElementType type);

    // Null when the name is unknown.
    const ElementType* Find(std::string_view name) const;
    // A new element of the named type. Throws std::invalid_argument for an unknown or abstract type.
    std::shared_ptr<BindableObject> Create(std::string_view name) const;
    // The attached property "Type.Property" ("Grid", "Row"), or null.
    const BindableProperty* FindAttachedProperty(std::string_view typeName, std::string_view propertyName) const;

private:
    TypeRegistry() = default;

    mutable std::mutex mutex_;
    // NOTE: entries are never removed, so a pointer from Find stays valid; a deque-like list keeps them put.
    std::vector<std::unique_ptr<ElementType>> types_;
};

// Registers the element types of this library; idempotent.
void RegisterBuiltInTypes();

} // namespace Platform::Forms
