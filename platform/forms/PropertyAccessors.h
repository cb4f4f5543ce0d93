#pragma once

#include "platform/forms/BindableObject.h"
#include "platform/forms/BindableProperty.h"

#include <utility>

// The C++ face of a bindable property, written inside the class body, one line a property:
//
//     FORMS_PROPERTY(std::string, Text)
//
// declares `static const BindableProperty& TextProperty()` and the reader `Text()` and writer `SetText(value)`,
// which go through GetValue and SetValue and nothing else. The .cpp defines the property with
// FORMS_DEFINE_PROPERTY (PropertyDefinition.h), which is also what makes its name known to markup, styles and
// bindings: these macros only spare the class the accessors, they register nothing.
//
// Type is the property's value type; it must not contain a top-level comma (name an alias instead).
#define FORMS_PROPERTY_READER(Type, Name)                                                                        \
    static const ::Platform::Forms::BindableProperty& Name##Property();                                          \
    Type Name() const { return GetValue<Type>(Name##Property()); }

#define FORMS_PROPERTY(Type, Name)                                                                               \
    FORMS_PROPERTY_READER(Type, Name)                                                                            \
    void Set##Name(Type value) { SetValue(Name##Property(), std::move(value)); }

// A property whose object another class owns and the class carries too (the text controls' TextColor, owned by
// TextElement): its accessor hands out Owner's property, so a style or markup names it alike on every carrier.
// The carrier still registers it by name: FORMS_REGISTER_PROPERTY(Class, Name) in its .cpp.
#define FORMS_CARRIED_PROPERTY(Owner, Type, Name)                                                                \
    static const ::Platform::Forms::BindableProperty& Name##Property() { return Owner::Name##Property(); }       \
    Type Name() const { return GetValue<Type>(Name##Property()); }                                               \
    void Set##Name(Type value) { SetValue(Name##Property(), std::move(value)); }
