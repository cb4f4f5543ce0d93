#pragma once

#include "platform/forms/BindableProperty.h"
#include "platform/forms/MemberRegistry.h"

#include <string_view>

// Defines the accessor of a bindable property created once per class, in the class's .cpp:
//
//     FORMS_DEFINE_PROPERTY(Label, Text, std::string, std::string())
//
// defines `const BindableProperty& Label::TextProperty()`, registered as "Text" of "Label", and makes it a property
// that markup, styles and bindings find by that name on every Label (see MemberRegistry). The arguments after
// the type are those of BindableProperty::Create after the declaring type: default value, then optionally the
// default binding mode and the callbacks.
#define FORMS_DEFINE_PROPERTY(Class, Name, Type, ...) FORMS_DEFINE_NAMED_PROPERTY(Class, Name, #Name, Type, __VA_ARGS__)

// The same, with the registered name given as a named text constant (the app keeps every fixed text in one
// place); it must spell the member's name, since markup and bindings address `Class.Name` by it.
#define FORMS_DEFINE_NAMED_PROPERTY(Class, Name, RegisteredName, Type, ...)                                      \
    static_assert(::std::string_view(RegisteredName) == #Name, "a property is registered under its member's name"); \
    const ::Platform::Forms::BindableProperty& Class::Name##Property() {                                         \
        static const auto property =                                                                             \
            ::Platform::Forms::BindableProperty::Create<Type>(RegisteredName, #Class, __VA_ARGS__);              \
        return *property;                                                                                        \
    }                                                                                                            \
    FORMS_REGISTER_PROPERTY(Class, Name)

// Attached properties are found through the type that defines them ("Grid.Row"), in the TypeRegistry.
#define FORMS_DEFINE_ATTACHED_PROPERTY(Class, Name, Type, ...)                                                   \
    const ::Platform::Forms::BindableProperty& Class::Name##Property() {                                         \
        static const auto property =                                                                              \
            ::Platform::Forms::BindableProperty::CreateAttached<Type>(#Name, #Class, __VA_ARGS__);               \
        return *property;                                                                                         \
    }
