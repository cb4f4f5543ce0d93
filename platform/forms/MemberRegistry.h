#pragma once

#include "platform/forms/BindableObject.h"

#include <functional>
#include <string_view>
#include <type_traits>

namespace Platform::Forms {

// The properties and events that markup, styles and bindings find by name on an element. Each is registered
// once, next to its definition, by the macros of PropertyDefinition.h, so a class never lists its members a
// second time and a forgotten line cannot hide one: BindableObject::FindProperty and FindEvent ask here.
//
// How this registry and the TypeRegistry are filled (the one rule for both): a registration sits in code that
// is certainly in the program, and has run, before the first look-up that can need it. The two look-ups start
// from different places, so the rule puts their registrations in different places:
// - A member is looked up on an object, so it is registered by a static object in the translation unit that
//   defines the class's constructor or one of its virtual functions (the macros sit beside them): every object
//   of the class brings that unit into the program, and its static objects run before main (so no look-up
//   runs from a static object). Registering stores a name or an accessor; the property itself is made on the
//   first look-up, so no registration depends on another library's statics, whatever order the units start in.
// - A type is looked up by a name in markup, before any object of it exists, so nothing would bring its unit
//   into a program from a static library: types are registered by a start-up function the program calls
//   (Forms::Init, the app's RegisterViewTypes), never by static objects.
// Static objects run on one thread before main; anything added later and every look-up hold the registry's
// lock, so look-ups are safe from any thread. A name is defined once along a class chain: a class does not
// register a name its base already has.
class MemberRegistry {
public:
    using IsInstanceFunction = bool (*)(const BindableObject&);
    using PropertyAccessor = const BindableProperty& (*)();
    // The event of that object, or null when the object is not of the event's class.
    using EventAccessor = IEvent* (*)(BindableObject&);

    struct PropertyEntry {
        IsInstanceFunction IsInstance;
        PropertyAccessor Property;
    };
    struct EventEntry {
        std::string_view Name;
        EventAccessor Event;
    };

    // The object as Class, or null.
    template <class Class>
    static Class* As(BindableObject& object) {
        if constexpr (std::is_same_v<Class, BindableObject>)
            return &object;
        else
            return dynamic_cast<Class*>(&object);
    }
    template <class Class>
    static bool IsInstance(const BindableObject& object) {
        return As<Class>(const_cast<BindableObject&>(object)) != nullptr;
    }

    // Registers the property for Class's elements; a class outside the element model (a holder of properties
    // that element classes share) registers nothing.
    template <class Class>
    static bool AddPropertyOf(PropertyAccessor property) {
        if constexpr (std::is_base_of_v<BindableObject, Class>)
            return AddProperty(&IsInstance<Class>, property);
        else
            return false;
    }

    // The property accessor is called on the first look-up, not here, so properties are still created on first
    // use and in a started program.
    static bool AddProperty(IsInstanceFunction isInstance, PropertyAccessor property);
    static bool AddEvent(std::string_view name, EventAccessor event);

    // The property or event of that name that a class of the object registered, or null.
    static const BindableProperty* FindProperty(const BindableObject& object, std::string_view name);
    static IEvent* FindEvent(BindableObject& object, std::string_view name);

    // Every registered member, for checks that each resolves.
    static void ForEachProperty(const std::function<void(const PropertyEntry&)>& visit);
    static void ForEachEvent(const std::function<void(const EventEntry&)>& visit);
};

} // namespace Platform::Forms

#define FORMS_MEMBER_CONCAT_INNER(a, b) a##b
#define FORMS_MEMBER_CONCAT(a, b) FORMS_MEMBER_CONCAT_INNER(a, b)

// Makes `Owner::NameProperty()` a property that Class's elements have by name: a property Class shares with
// another type (FORMS_SHARE_PROPERTY(ContentView, Layout, Padding)) or one whose accessor Class wrote by hand.
#define FORMS_SHARE_PROPERTY(Class, Owner, Name)                                                                 \
    [[maybe_unused]] static const bool FORMS_MEMBER_CONCAT(formsRegisteredProperty, __COUNTER__) =               \
        ::Platform::Forms::MemberRegistry::AddPropertyOf<Class>(&Owner::Name##Property);
#define FORMS_REGISTER_PROPERTY(Class, Name) FORMS_SHARE_PROPERTY(Class, Class, Name)

// Makes the event member `Class::Name` an event that Class's elements have by name.
#define FORMS_DEFINE_EVENT(Class, Name)                                                                          \
    [[maybe_unused]] static const bool FORMS_MEMBER_CONCAT(formsRegisteredEvent, __COUNTER__) =                  \
        ::Platform::Forms::MemberRegistry::AddEvent(                                                             \
            #Name, [](::Platform::Forms::BindableObject& object) -> ::Platform::Forms::IEvent* {                 \
                auto* instance = ::Platform::Forms::MemberRegistry::As<Class>(object);                           \
                return instance ? &instance->Name : nullptr;                                                     \
            });
