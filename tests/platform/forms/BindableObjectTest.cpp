/*
 * Exercises the property store that bindable objects are built on: typed values looked up by
 * property object, defaults, conversion, change events and callbacks. A property descriptor
 * identifies a value by its own identity, so two descriptors with the same name stay separate. The
 * sample classes show both ways to hold descriptors, one shared by the whole class and one made
 * for each instance. Setting a value validates and coerces it, compares it with the current one,
 * and notifies just when it differs.
 */
#include "platform/forms/BindableObject.h"
#include "platform/forms/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Platform::Forms {
namespace {

class Sample : public BindableObject {
public:
    // The function-local static is created on first use and lives to the end of the program, so
    // the returned reference stays valid and the same descriptor serves each instance.
    static const BindableProperty& TitleProperty() {
        static const auto property = BindableProperty::Create<std::string>("Title", "Sample", std::string("untitled"));
        return *property;
    }
    static const BindableProperty& SizeProperty() {
        static const auto property = BindableProperty::Create<double>("Size", "Sample", 1.0);
        return *property;
    }
    static const BindableProperty& CountProperty() {
        static const auto property = BindableProperty::Create<int>("Count", "Sample", 0);
        return *property;
    }

    // Names of changed properties in the order their events arrived, repeats included.
    std::vector<std::string> changes;

    Sample() {
        PropertyChanged.Subscribe([this](BindableObject&, const PropertyChangedEventArgs& args) {
            changes.push_back(args.PropertyName);
        });
    }
};

// Like a view whose text properties are created for each instance.
class PerInstance : public BindableObject {
public:
    // Two instances hold distinct descriptors here, although both are registered under the same
    // name.
    std::shared_ptr<const BindableProperty> TextProperty =
        BindableProperty::Create<std::string>("Text", "PerInstance", std::string("default"));

    // Maps a name to this instance's own descriptor first and leaves other names to the base.
    // Lookup by name, as ReadMember does below, depends on this override.
    const BindableProperty* FindProperty(std::string_view name) const override {
        if (name == TextProperty->Name())
            return TextProperty.get();
        return BindableObject::FindProperty(name);
    }
};

TEST(BindableObjectTest, SetValueComparesFirstThenNotifies) {
    auto sample = std::make_shared<Sample>();
    EXPECT_EQ(sample->GetValue<std::string>(Sample::TitleProperty()), "untitled");
    EXPECT_FALSE(sample->IsSet(Sample::TitleProperty()));

    // The value equals the default, so the comparison finds no difference and no event is raised.
    sample->SetValue(Sample::TitleProperty(), "untitled");
    EXPECT_TRUE(sample->changes.empty()) << "setting the default again changes nothing";

    sample->SetValue(Sample::TitleProperty(), "Items");
    sample->SetValue(Sample::TitleProperty(), "Items");
    sample->SetValue(Sample::SizeProperty(), 2.0);
    // Three calls give two events, because the second "Items" equals the value already stored.
    EXPECT_EQ(sample->changes, (std::vector<std::string>{"Title", "Size"}));
    EXPECT_EQ(sample->GetValue<std::string>(Sample::TitleProperty()), "Items");
    EXPECT_TRUE(sample->IsSet(Sample::TitleProperty()));

    // Clearing goes back to the default, and since "Items" differs from "untitled" that counts as
    // a change and raises an event.
    sample->ClearValue(Sample::TitleProperty());
    EXPECT_EQ(sample->GetValue<std::string>(Sample::TitleProperty()), "untitled");
    EXPECT_EQ(sample->changes.back(), "Title");
}

TEST(BindableObjectTest, ValuesAreConvertedToThePropertyType) {
    auto sample = std::make_shared<Sample>();
    sample->SetValue(Sample::SizeProperty(), 45); // a whole number into a double property
    EXPECT_EQ(sample->GetValue<double>(Sample::SizeProperty()), 45.0);
    // A double is accepted for an int property when nothing is lost: 3.0 becomes 3, while 2.5
    // below is refused.
    sample->SetValue(Sample::CountProperty(), 3.0); // exact
    EXPECT_EQ(sample->GetValue<int>(Sample::CountProperty()), 3);

    EXPECT_THROW(sample->SetValue(Sample::CountProperty(), 2.5), ValueTypeError);
    EXPECT_THROW(sample->SetValue(Sample::SizeProperty(), "large"), ValueTypeError);
    // An empty value has no type to convert from and is refused rather than treated as a reset to
    // the default.
    EXPECT_THROW(sample->SetValue(Sample::SizeProperty(), Value()), ValueTypeError);
    EXPECT_THROW(sample->SetValue(Sample::TitleProperty(), Color::White()), ValueTypeError);
    EXPECT_EQ(sample->GetValue<double>(Sample::SizeProperty()), 45.0) << "a refused value leaves the old one";
}

TEST(BindableObjectTest, PerInstancePropertiesAreKeptApart) {
    auto first = std::make_shared<PerInstance>();
    auto second = std::make_shared<PerInstance>();
    ASSERT_NE(first->TextProperty.get(), second->TextProperty.get());

    first->SetValue(*first->TextProperty, "top");
    EXPECT_EQ(first->GetValue<std::string>(*first->TextProperty), "top");
    EXPECT_EQ(second->GetValue<std::string>(*second->TextProperty), "default");
    // The first instance's property means nothing on the second.
    EXPECT_FALSE(second->IsSet(*first->TextProperty));
    // The same name resolves on the second object to its own descriptor, so the value "top" set on
    // the first doesn't show.
    EXPECT_EQ(second->ReadMember("Text")->Get<std::string>(), "default");
}

TEST(BindableObjectTest, DefaultValueIsOneSharedObject) {
    static const auto listProperty =
        BindableProperty::Create<std::vector<std::string>>("Options", "Sample", std::vector<std::string>());
    auto first = std::make_shared<Sample>();
    auto second = std::make_shared<Sample>();
    // Compares addresses, not contents: reading an unset property hands out the descriptor's one
    // default object instead of a copy for each owner.
    EXPECT_EQ(&first->GetValue(*listProperty).Get<std::vector<std::string>>(),
              &second->GetValue(*listProperty).Get<std::vector<std::string>>());
}

TEST(BindableObjectTest, CallbacksValidateCoerceAndObserve) {
    std::vector<std::pair<int, int>> seen;
    BindableProperty::Callbacks callbacks;
    // Validation sees the value as the caller gave it, before coercion. Otherwise 13 would first
    // be cut to 10 and pass.
    callbacks.ValidateValue = [](BindableObject&, const Value& value) { return value.Get<int>() != 13; };
    callbacks.CoerceValue = [](BindableObject&, const Value& value) -> Value { return std::min(value.Get<int>(), 10); };
    // Receives the coerced value, so setting 50 is seen as a change from 5 to 10.
    callbacks.PropertyChanged = [&seen](BindableObject&, const Value& oldValue, const Value& newValue) {
        seen.emplace_back(oldValue.Get<int>(), newValue.Get<int>());
    };
    static const auto property = BindableProperty::Create<int>("Level", "Sample", 0, BindingMode::OneWay, callbacks);
    auto sample = std::make_shared<Sample>();
    sample->SetValue(*property, 5);
    sample->SetValue(*property, 50); // coerced to 10
    sample->SetValue(*property, 11); // coerced to 10 again: no change
    // The sum is 13, the one value the validator refuses. The exception leaves the stored 10
    // alone, and no further pair is recorded.
    EXPECT_THROW(sample->SetValue(*property, -13 + 26), std::invalid_argument);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 5}, {5, 10}}));
}

} // namespace
} // namespace Platform::Forms
