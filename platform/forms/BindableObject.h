#pragma once

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Binding.h"
#include "platform/forms/Event.h"
#include "platform/forms/Forward.h"
#include "platform/forms/Value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Forms {

struct PropertyChangedEventArgs : EventArgs {
    explicit PropertyChangedEventArgs(std::string propertyName) : PropertyName(std::move(propertyName)) {}
    std::string PropertyName;
};

// An object with bindable properties: it holds their values, raises PropertyChanged when one changes, and
// carries the bindings that keep its properties in step with a source.
//
// Where a value comes from decides whether a newer one replaces it: a value set on the object (or by one
// of its bindings) wins over one from its style, which wins over an inherited binding context, which wins
// over the default.
//
// Threading: an object may be created and filled on any thread before it belongs to a shown page; after
// that, only the UI thread changes it (debug builds throw std::logic_error on a change from another thread).
// Subscribing to its events is safe from any thread.
class BindableObject : public std::enable_shared_from_this<BindableObject> {
public:
    virtual ~BindableObject();
    BindableObject(const BindableObject&) = delete;
    BindableObject& operator=(const BindableObject&) = delete;

    // The value itself, not a copy: it stays valid until the property next changes (or the object goes).
    const Value& GetValue(const BindableProperty& property) const;
    template <class T>
    T GetValue(const BindableProperty& property) const {
        return GetValue(property).template Get<T>();
    }

    // Converts the value to the property's type (BindableProperty::Convert), coerces and validates it, and
    // when it differs from the current value stores it, then raises PropertyChanged with the property's
    // name. Setting a property that has a one-way binding ends that binding; a two-way binding passes the
    // new value on to its source.
    void SetValue(const BindableProperty& property, Value value);
    // Back to the style's value, or the default.
    void ClearValue(const BindableProperty& property);
    // Whether the property holds a value of its own (set, from a style or a binding).
    bool IsSet(const BindableProperty& property) const;

    // Replaces any binding of the property and applies the new one at once.
    void SetBinding(const BindableProperty& property, Binding binding);
    void RemoveBinding(const BindableProperty& property);
    // The binding of the property, or null.
    const Binding* GetBinding(const BindableProperty& property) const;

    static const BindableProperty& BindingContextProperty();
    // The object that the bindings without a source of their own read from; elements inherit it from their
    // parent unless it is set on them.
    Value BindingContext() const { return GetValue(BindingContextProperty()); }
    void SetBindingContext(Value context) { SetValue(BindingContextProperty(), std::move(context)); }

    // A bindable property of this object by registered name, or null: one that a class of the object
    // registered where it defined it (see MemberRegistry). Overridden only by a class whose properties are
    // created per instance; it asks its base class last.
    virtual const BindableProperty* FindProperty(std::string_view name) const;
    // An event of this object by name ("Clicked"), or null; events are registered like properties.
    virtual IEvent* FindEvent(std::string_view name);

    // What a binding path segment of that name reads on this object: a plain member defined with
    // DefineMember, else the bindable property of that name. Nothing when there is neither.
    std::optional<Value> ReadMember(std::string_view name) const;

    // The full name of the object's type ("Screens::CodeLookupPage"), as the platform's text form of a page.
    virtual std::string ToString() const;

    // How many changes all objects have taken so far: values that changed, children adopted or released. Work
    // derived from a tree (the screen's layout) is still current while the count stands still.
    static std::uint64_t ChangeCount() { return changeCount_.load(std::memory_order_relaxed); }

    Event<PropertyChangedEventArgs> PropertyChanged;
    Event<EventArgs> BindingContextChanged;

protected:
    BindableObject();

    // Raises PropertyChanged; app code calls it for a plain property that bindings read (DefineMember).
    virtual void OnPropertyChanged(std::string_view propertyName);
    virtual void OnBindingContextChanged();

    // Makes a plain (non-bindable) property readable by bindings under that name. It notifies nobody by itself:
    // the class raises OnPropertyChanged(name) when it wants the bindings refreshed.
    void DefineMember(std::string name, std::function<Value()> getter);

    // The binding context of the element's parent, or null without one. An object that holds no context of its
    // own (none set, styled or kept) reads its parent's: a tree of many elements keeps one copy, not one each.
    virtual const Value* ParentBindingContext() const { return nullptr; }
    // An element tells a child through these that it now has a parent, and that the parent's context changed; a
    // context set on the child wins.
    void FollowParentBindingContext();
    void ParentBindingContextChanged();
    // Keeps the parent's context as the object's own inherited one: before the parent lets it go.
    void KeepParentBindingContext();

    static void CountChange() { changeCount_.fetch_add(1, std::memory_order_relaxed); }

private:
    friend class Style;
    friend class BindingExpression;

    enum class ValueSource { Default, Inherited, Style, Local };
    enum class SetMode { Local, FromBinding, Style, Inherited };

    // Only the properties that were ever set or styled have a slot; the rest read their default. A slot is kept
    // small, for a tree holds many: a style's value is the slot's value while nothing hides it, and is kept aside
    // only while a local value does; bindings are kept aside too, as few properties have one.
    // The property's address carries where the value came from and whether a style sets it in its low bits:
    // properties are aligned to more than eight bytes, and a slot is then no bigger than its two pointers.
    class Slot {
    public:
        explicit Slot(const BindableProperty& property) : tagged_(reinterpret_cast<std::uintptr_t>(&property)) {}
        const BindableProperty& Property() const {
            return *reinterpret_cast<const BindableProperty*>(tagged_ & ~TagBits);
        }
        bool Is(const BindableProperty& property) const { return (tagged_ & ~TagBits) == reinterpret_cast<std::uintptr_t>(&property); }
        ValueSource Source() const { return static_cast<ValueSource>(tagged_ & SourceBits); }
        void SetSource(ValueSource source) { tagged_ = (tagged_ & ~SourceBits) | static_cast<std::uintptr_t>(source); }
        bool HasStyleValue() const { return (tagged_ & StyleBit) != 0; }
        void SetHasStyleValue(bool has) { tagged_ = has ? tagged_ | StyleBit : tagged_ & ~StyleBit; }

        Value value;

    private:
        static constexpr std::uintptr_t SourceBits = 3;
        static constexpr std::uintptr_t StyleBit = 4;
        static constexpr std::uintptr_t TagBits = SourceBits | StyleBit;
        std::uintptr_t tagged_;
    };
    // The slots of one object, in the order they were made. A pointer and two 32-bit counts: a std::vector's
    // third pointer would round many elements of a list row up to a larger size of allocation.
    class SlotList {
    public:
        SlotList() = default;
        SlotList(const SlotList&) = delete;
        SlotList& operator=(const SlotList&) = delete;
        ~SlotList();
        Slot* begin() { return data_; }
        Slot* end() { return data_ + size_; }
        // Adds a slot at the end; earlier slots may move.
        Slot& Append(const BindableProperty& property);

    private:
        Slot* data_ = nullptr;
        std::uint32_t size_ = 0;
        std::uint32_t capacity_ = 0;
    };
    // What few objects use, made at its first use: bindings, and more rarely style values hidden under a
    // local value and plain members. A bound label of a list row needs only the first of the bindings.
    struct Aside {
        struct Rare {
            std::vector<std::pair<const BindableProperty*, Value>> hiddenStyleValues;
            std::vector<std::pair<std::string, std::function<Value()>>> members;
        };
        Aside() = default;
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;
        ~Aside();
        Rare& RareValues();

        std::unique_ptr<BindingExpression> firstBinding; // the rest follow through each one's next_
        std::unique_ptr<Rare> rare;
    };

    Slot* FindSlot(const BindableProperty& property);
    const Slot* FindSlot(const BindableProperty& property) const;
    Slot& SlotFor(const BindableProperty& property);

    void SetValueCore(const BindableProperty& property, Value value, SetMode mode);
    // Debug builds: throws std::logic_error when a shown element is changed off the UI thread.
    void CheckChangedOnUiThread(const BindableProperty& property) const;
    // Stores and notifies when the value differs; returns whether it changed.
    bool StoreValue(Slot& slot, Value value, ValueSource source);
    // Takes the parent's context as the one this object reads, announcing it when it differs from what the
    // object read before: the default when it had no parent (sawDefault), else the parent's previous context.
    void TakeParentBindingContext(bool sawDefault);
    // What StoreValue does after a change of the binding context that this object reads from its parent.
    void AnnounceFollowedBindingContext();
    void ApplyStyleValue(const BindableProperty& property, const Value& value);
    void ClearStyleValue(const BindableProperty& property);
    void ApplyBindings();
    Aside& AsideValues();
    BindingExpression* BindingOf(const BindableProperty& property) const;
    // Ends the binding of the property, if it has one.
    void DropBinding(const BindableProperty& property);
    // The style's value of the slot's property while a local value hides it.
    void HideStyleValue(const BindableProperty& property, Value value);
    Value TakeHiddenStyleValue(const BindableProperty& property);

    // NOTE: slots are found by a linear search: an element holds a handful of values (a label of a list row
    // three to six), where a search of a few pointers beats any map and its allocations. A change handler
    // may set another property of the same object and so move the slots: no slot reference is used after a
    // change has been announced, the slot is looked up again.
    SlotList slots_;
    std::unique_ptr<Aside> aside_;
    static inline std::atomic<std::uint64_t> changeCount_{0};
};

} // namespace Platform::Forms
