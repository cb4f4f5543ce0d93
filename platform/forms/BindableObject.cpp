#include "platform/forms/BindableObject.h"

#include "platform/forms/Application.h"
#include "platform/forms/BindingExpression.h"
#include "platform/forms/Element.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/tasks/Dispatcher.h"

#include <memory>
#include <stdexcept>

namespace Platform::Forms {

BindableObject::BindableObject() = default;

BindableObject::~BindableObject() = default;

const BindableProperty& BindableObject::BindingContextProperty() {
    static const auto property =
        BindableProperty::Create<Value>("BindingContext", "BindableObject", Value(), BindingMode::OneWay);
    return *property;
}
FORMS_REGISTER_PROPERTY(BindableObject, BindingContext)

static_assert(alignof(BindableProperty) >= 8, "a slot keeps three bits of its own in a property's address");

BindableObject::Slot* BindableObject::FindSlot(const BindableProperty& property) {
    for (auto& slot : slots_) {
        if (slot.Is(property))
            return &slot;
    }
    return nullptr;
}

const BindableObject::Slot* BindableObject::FindSlot(const BindableProperty& property) const {
    return const_cast<BindableObject*>(this)->FindSlot(property);
}

BindableObject::SlotList::~SlotList() {
    std::destroy_n(data_, size_);
    std::allocator<Slot>().deallocate(data_, capacity_);
}

BindableObject::Slot& BindableObject::SlotList::Append(const BindableProperty& property) {
    if (size_ == capacity_) {
        // Grown by hand in small steps: doubling would leave most elements of a large tree with slots they never
        // fill, and a slot is the biggest part of an element. Many objects (a grid's row, a gesture) hold one
        // value only.
        const std::uint32_t capacity = capacity_ + (capacity_ < 2 ? 1 : capacity_ < 4 ? 2 : capacity_ / 2);
        std::allocator<Slot> allocator;
        Slot* data = allocator.allocate(capacity);
        std::uninitialized_move_n(data_, size_, data);
        std::destroy_n(data_, size_);
        allocator.deallocate(data_, capacity_);
        data_ = data;
        capacity_ = capacity;
    }
    auto* slot = std::construct_at(data_ + size_, property);
    ++size_;
    return *slot;
}

BindableObject::Slot& BindableObject::SlotFor(const BindableProperty& property) {
    if (auto* slot = FindSlot(property))
        return *slot;
    // An object that followed its parent's context keeps that as its inherited one from now on.
    const Value* followed = &property == &BindingContextProperty() ? ParentBindingContext() : nullptr;
    auto& slot = slots_.Append(property);
    if (followed) {
        slot.value = *followed;
        slot.SetSource(ValueSource::Inherited);
        return slot;
    }
    slot.value = property.DefaultValue();
    return slot;
}

const Value& BindableObject::GetValue(const BindableProperty& property) const {
    if (auto* slot = FindSlot(property))
        return slot->Source() != ValueSource::Default ? slot->value : property.DefaultValue();
    if (&property == &BindingContextProperty()) {
        if (auto* followed = ParentBindingContext())
            return *followed;
    }
    return property.DefaultValue();
}

bool BindableObject::IsSet(const BindableProperty& property) const {
    if (auto* slot = FindSlot(property))
        return slot->Source() != ValueSource::Default;
    return &property == &BindingContextProperty() && ParentBindingContext();
}

void BindableObject::SetValue(const BindableProperty& property, Value value) {
    SetValueCore(property, std::move(value), SetMode::Local);
}

void BindableObject::SetValueCore(const BindableProperty& property, Value value, SetMode mode) {
    CheckChangedOnUiThread(property);
    auto converted = property.Convert(value);
    if (property.callbacks_.ValidateValue && !property.callbacks_.ValidateValue(*this, converted))
        throw std::invalid_argument("invalid value " + converted.ToText() + " for property '" +
                                    property.DeclaringType() + "." + property.Name() + "'");
    if (property.callbacks_.CoerceValue)
        converted = property.Convert(property.callbacks_.CoerceValue(*this, converted));

    auto& slot = SlotFor(property);
    switch (mode) {
    case SetMode::Inherited:
        if (slot.Source() == ValueSource::Local || slot.Source() == ValueSource::Style)
            return;
        StoreValue(slot, std::move(converted), ValueSource::Inherited);
        return;
    case SetMode::Style:
        slot.SetHasStyleValue(true);
        if (slot.Source() == ValueSource::Local) {
            HideStyleValue(property, std::move(converted));
            return;
        }
        StoreValue(slot, std::move(converted), ValueSource::Style);
        return;
    case SetMode::FromBinding:
    case SetMode::Local:
        break;
    }

    // The style's value stays for ClearValue while the local one hides it.
    if (slot.Source() == ValueSource::Style)
        HideStyleValue(property, slot.value);
    auto& target = *FindSlot(property);
    if (mode == SetMode::FromBinding) {
        StoreValue(target, std::move(converted), ValueSource::Local);
        return;
    }
    // A value set on the object ends a binding that only reads from its source; the two-way modes pass it on.
    if (auto* binding = BindingOf(property);
        binding && (binding->Mode() == BindingMode::OneWay || binding->Mode() == BindingMode::OneTime))
        DropBinding(property);
    if (!StoreValue(target, std::move(converted), ValueSource::Local))
        return;
    // Look the binding up again: the change handlers may have set other properties of this object or its
    // bindings.
    if (auto* binding = BindingOf(property); binding && !binding->IsUpdatingTarget())
        binding->OnTargetChanged();
}

// NOTE: a worker that changes a shown element races with the UI thread that lays it out and draws it, and
// ThreadSanitizer cannot see the race when the UI thread happens not to touch the property meanwhile. So
// debug builds refuse the change itself: an element belongs to a shown tree when its topmost parent is an
// application, and then only the UI thread (the main dispatcher's) may change it. Elements not yet added to
// a shown tree may be built and filled on any thread. Release builds skip the walk.
void BindableObject::CheckChangedOnUiThread([[maybe_unused]] const BindableProperty& property) const {
#ifndef NDEBUG
    auto* element = dynamic_cast<const Element*>(this);
    if (!element)
        return;
    while (element->Parent())
        element = element->Parent();
    if (!dynamic_cast<const Application*>(element))
        return;
    auto ui = Dispatcher::Main();
    if (!ui || ui->IsCurrentThread())
        return;
    throw std::logic_error("'" + property.DeclaringType() + "." + property.Name() + "' of " + ToString() +
                           " was changed off the UI thread while the element is shown; post the change with "
                           "Device::BeginInvokeOnMainThread");
#endif
}

bool BindableObject::StoreValue(Slot& slot, Value value, ValueSource source) {
    auto previous = slot.Source() == ValueSource::Default ? slot.Property().DefaultValue() : slot.value;
    slot.SetSource(source);
    if (previous == value) {
        slot.value = std::move(value);
        return false;
    }
    slot.value = value;
    CountChange();
    const auto& property = slot.Property();
    if (property.callbacks_.PropertyChanged)
        property.callbacks_.PropertyChanged(*this, previous, value);
    if (&property == &BindingContextProperty()) {
        ApplyBindings();
        OnBindingContextChanged();
    }
    OnPropertyChanged(property.Name());
    return true;
}

void BindableObject::ClearValue(const BindableProperty& property) {
    CheckChangedOnUiThread(property);
    auto* slot = FindSlot(property);
    if (!slot || slot->Source() == ValueSource::Default)
        return;
    if (auto* binding = BindingOf(property);
        binding && (binding->Mode() == BindingMode::OneWay || binding->Mode() == BindingMode::OneTime))
        DropBinding(property);
    if (slot->HasStyleValue()) {
        auto styleValue = slot->Source() == ValueSource::Style ? slot->value : TakeHiddenStyleValue(property);
        StoreValue(*slot, std::move(styleValue), ValueSource::Style);
        return;
    }
    StoreValue(*slot, property.DefaultValue(), ValueSource::Default);
}

void BindableObject::ApplyStyleValue(const BindableProperty& property, const Value& value) {
    SetValueCore(property, value, SetMode::Style);
}

void BindableObject::ClearStyleValue(const BindableProperty& property) {
    auto* slot = FindSlot(property);
    if (!slot || !slot->HasStyleValue())
        return;
    slot->SetHasStyleValue(false);
    if (slot->Source() == ValueSource::Style)
        StoreValue(*slot, property.DefaultValue(), ValueSource::Default);
    else
        (void)TakeHiddenStyleValue(property);
}

BindableObject::Aside& BindableObject::AsideValues() {
    if (!aside_)
        aside_ = std::make_unique<Aside>();
    return *aside_;
}

// Ends the bindings one after the other, first made first, without a chain of nested destructors.
BindableObject::Aside::~Aside() {
    while (firstBinding)
        firstBinding = std::move(firstBinding->next_);
}

BindableObject::Aside::Rare& BindableObject::Aside::RareValues() {
    if (!rare)
        rare = std::make_unique<Rare>();
    return *rare;
}

void BindableObject::HideStyleValue(const BindableProperty& property, Value value) {
    auto& hidden = AsideValues().RareValues().hiddenStyleValues;
    for (auto& [hiddenProperty, hiddenValue] : hidden) {
        if (hiddenProperty == &property) {
            hiddenValue = std::move(value);
            return;
        }
    }
    hidden.emplace_back(&property, std::move(value));
}

Value BindableObject::TakeHiddenStyleValue(const BindableProperty& property) {
    if (!aside_ || !aside_->rare)
        return {};
    auto& hidden = aside_->rare->hiddenStyleValues;
    for (auto entry = hidden.begin(); entry != hidden.end(); ++entry) {
        if (entry->first == &property) {
            auto value = std::move(entry->second);
            hidden.erase(entry);
            return value;
        }
    }
    return {};
}

BindingExpression* BindableObject::BindingOf(const BindableProperty& property) const {
    if (!aside_)
        return nullptr;
    for (auto* binding = aside_->firstBinding.get(); binding; binding = binding->next_.get()) {
        if (&binding->property_ == &property)
            return binding;
    }
    return nullptr;
}

void BindableObject::DropBinding(const BindableProperty& property) {
    if (!aside_)
        return;
    for (auto* link = &aside_->firstBinding; *link; link = &(*link)->next_) {
        if (&(*link)->property_ == &property) {
            // Taken out of the list first: the expression may still be on the stack above, and the list may
            // change while it goes.
            auto ended = std::move(*link);
            *link = std::move(ended->next_);
            return;
        }
    }
}

void BindableObject::FollowParentBindingContext() { TakeParentBindingContext(true); }

void BindableObject::ParentBindingContextChanged() { TakeParentBindingContext(false); }

void BindableObject::TakeParentBindingContext(bool sawDefault) {
    const auto& property = BindingContextProperty();
    const auto* followed = ParentBindingContext();
    if (!followed)
        return;
    if (FindSlot(property)) {
        SetValueCore(property, *followed, SetMode::Inherited);
        return;
    }
    // Without a slot the object reads its parent's context: a parent announces only a change of it, while a
    // new parent's context differs from the default the object saw only when it is another.
    CheckChangedOnUiThread(property);
    if (!sawDefault || *followed != property.DefaultValue())
        AnnounceFollowedBindingContext();
}

void BindableObject::KeepParentBindingContext() {
    if (ParentBindingContext() && !FindSlot(BindingContextProperty()))
        SlotFor(BindingContextProperty());
}

// As StoreValue announces a change; the binding context property has no change callback of its own.
void BindableObject::AnnounceFollowedBindingContext() {
    CountChange();
    ApplyBindings();
    OnBindingContextChanged();
    OnPropertyChanged(BindingContextProperty().Name());
}

void BindableObject::SetBinding(const BindableProperty& property, Binding binding) {
    auto expression = std::make_unique<BindingExpression>(*this, property, std::move(binding));
    auto* made = expression.get();
    DropBinding(property);
    auto* link = &AsideValues().firstBinding;
    while (*link)
        link = &(*link)->next_;
    *link = std::move(expression);
    made->Apply();
}

void BindableObject::RemoveBinding(const BindableProperty& property) { DropBinding(property); }

const Binding* BindableObject::GetBinding(const BindableProperty& property) const {
    auto* binding = BindingOf(property);
    return binding ? &binding->GetBinding() : nullptr;
}

void BindableObject::ApplyBindings() {
    if (!aside_)
        return;
    // Collect the properties first and look each binding up again: applying one calls change handlers, which
    // may add bindings or end them, and an ended binding is gone.
    std::vector<const BindableProperty*> bound;
    for (auto* binding = aside_->firstBinding.get(); binding; binding = binding->next_.get()) {
        if (!binding->GetBinding().Source)
            bound.push_back(&binding->property_);
    }
    for (auto* property : bound) {
        if (auto* binding = BindingOf(*property); binding && !binding->GetBinding().Source)
            binding->Apply();
    }
}

const BindableProperty* BindableObject::FindProperty(std::string_view name) const {
    return MemberRegistry::FindProperty(*this, name);
}

IEvent* BindableObject::FindEvent(std::string_view name) { return MemberRegistry::FindEvent(*this, name); }

void BindableObject::DefineMember(std::string name, std::function<Value()> getter) {
    auto& members = AsideValues().RareValues().members;
    for (auto& member : members) {
        if (member.first == name) {
            member.second = std::move(getter);
            return;
        }
    }
    members.emplace_back(std::move(name), std::move(getter));
}

std::optional<Value> BindableObject::ReadMember(std::string_view name) const {
    if (aside_ && aside_->rare) {
        for (const auto& [memberName, getter] : aside_->rare->members) {
            if (memberName == name)
                return getter();
        }
    }
    if (auto* property = FindProperty(name))
        return GetValue(*property);
    return std::nullopt;
}

std::string BindableObject::ToString() const { return TypeName(typeid(*this)); }

void BindableObject::OnPropertyChanged(std::string_view propertyName) {
    // Most changes, all those of a tree being built, have nobody listening: no arguments are made for them.
    if (PropertyChanged.HasSubscribers())
        PropertyChanged.Raise(*this, PropertyChangedEventArgs(std::string(propertyName)));
}

void BindableObject::OnBindingContextChanged() { BindingContextChanged.Raise(*this); }

FORMS_DEFINE_EVENT(BindableObject, PropertyChanged)
FORMS_DEFINE_EVENT(BindableObject, BindingContextChanged)

} // namespace Platform::Forms
