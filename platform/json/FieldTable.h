#pragma once

// Field tables: the one description of a record's members that JSON reading and writing and the UI
// layer's bindings all go through.
//
// Declaring a table, next to the record (the record's own .cpp defines it):
//
//     struct Line { Platform::Decimal Value; std::optional<std::string> Text; };
//     const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<Line>);   // in Line's namespace
//
//     const FieldTable& FieldTableOf(Tag<Line>) {
//         static const FieldTable table("Line", Tag<Line>{}, {
//             Member<&Line::Value>("Value"),
//             Member<&Line::Text>("Text"),
//         });
//         return table;
//     }
//
// The order of the fields is the order of the JSON members written. A member's C++ type gives its kind:
//     std::optional<std::string>             Text        (absent = null)
//     std::int32_t                           Int32
//     bool                                   Bool
//     Platform::Decimal                      Decimal
//     Platform::DateTime                     DateTime
//     std::optional<R>                       Record      (R has a table; absent = null)
//     std::optional<std::vector<R>>          RecordList  (R has a table; absent = null)
// A property with behaviour is Property<&R::Getter, &R::Setter>("Name"); a computed one that is written
// but never read is ReadOnly<&R::Getter>("Name"). A getter may return std::string (a text that is always
// present) or any of the types above.
//
// Run-time access by name, for bindings ("Item.Name" is: take Item, then Find("Name") in its table):
//
//     RecordRef item = RefTo(record);                   // type-erased pointer + its table
//     const Field* name = item.Table->Find("Name");     // nullptr when there is no such member
//     FieldValue value = name->Get(item.Record);        // absent / text / int32 / bool / Decimal / DateTime /
//                                                       // RecordRef / ListRef
//     name->Set(item.Record, std::string("new"));       // std::invalid_argument for a read-only member or a
//                                                       // value of another kind
//
// A RecordRef or ListRef from Get points into the record it came from and lives as long as that record
// (and, for a list, until the list changes). Writing through it is fine when the record itself is not const.

#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Json {

enum class FieldKind { Text, Int32, Bool, Decimal, DateTime, Record, RecordList };

std::string_view KindName(FieldKind kind);

class FieldTable;

// Names a record type for FieldTableOf overloads; found by argument-dependent lookup in R's namespace.
template <class R>
struct Tag {};

template <class R>
concept HasFieldTable = requires { { FieldTableOf(Tag<R>{}) } -> std::same_as<const FieldTable&>; };

template <HasFieldTable R>
const FieldTable& TableOf() {
    return FieldTableOf(Tag<R>{});
}

struct RecordRef {
    void* Record = nullptr;
    const FieldTable* Table = nullptr;
};

struct ListRef {
    void* Data = nullptr; // the first element; elements are RecordSize() apart
    std::size_t Count = 0;
    const FieldTable* Table = nullptr; // the elements' table
    RecordRef At(std::size_t index) const;
};

// std::monostate is an absent text, record or list.
using FieldValue = std::variant<std::monostate, std::string, std::int32_t, bool, Platform::Decimal,
                                Platform::DateTime, RecordRef, ListRef>;

template <HasFieldTable R>
RecordRef RefTo(R& record) {
    return {&record, &TableOf<R>()};
}

class Field {
public:
    struct Accessors {
        FieldValue (*Get)(const void* record) = nullptr;
        bool (*Set)(void* record, FieldValue&& value) = nullptr; // false: a value of another kind
        const FieldTable& (*ElementTable)() = nullptr;           // Record and RecordList
        void* (*EmplaceRecord)(void* record) = nullptr;          // Record: now a fresh nested record
        void (*BeginList)(void* record, std::size_t room) = nullptr; // RecordList: now an empty list with room
        void* (*AppendElement)(void* record) = nullptr;          // RecordList: a new element at the end
        // Where a plain member's own storage, of the C++ type its kind names, lies in its record, in bytes; -1
        // for a property with behaviour.
        std::ptrdiff_t StorageOffset = -1;
    };

    Field(std::string_view name, FieldKind kind, Accessors accessors)
        : name_(name), kind_(kind), accessors_(accessors), keyHead_(KeyWord(name, 0)),
          keyHeadMask_(KeyLength(name) >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * KeyLength(name))) - 1),
          keyTail_(KeyLength(name) > 8 ? KeyWord(name, KeyLength(name) - 8) : 0) {}

    std::string_view Name() const { return name_; }
    FieldKind Kind() const { return kind_; }
    bool IsReadOnly() const { return accessors_.Set == nullptr; }
    const FieldTable* ElementTable() const { return accessors_.ElementTable ? &accessors_.ElementTable() : nullptr; }

    FieldValue Get(const void* record) const { return accessors_.Get(record); }
    void Set(void* record, FieldValue value) const;

    // For the JSON reader: build nested records and lists in place.
    void* EmplaceRecord(void* record) const { return accessors_.EmplaceRecord(record); }
    // room: how many elements the list is expected to get, reserved up front; 0 leaves that to the first append.
    void BeginList(void* record, std::size_t room = 0) const { accessors_.BeginList(record, room); }
    void* AppendElement(void* record) const { return accessors_.AppendElement(record); }

    // The reader stores straight into a plain member (std::optional<std::string> for a text, std::int32_t, bool,
    // Platform::Decimal or Platform::DateTime) instead of going through a FieldValue; nullptr for a property,
    // whose setter must see the value.
    void* Storage(void* record) const {
        return accessors_.StorageOffset < 0 ? nullptr : static_cast<char*>(record) + accessors_.StorageOffset;
    }

    // For the JSON reader: the name as a member's key in compact text, quotes and colon and all ("Name":), as
    // its first eight bytes and its last eight (zeros after a shorter one), in memory order; a key is matched in
    // a word or two. Names are plain text without quotes, backslashes or control characters, so a key that
    // matches is also well-formed.
    static std::size_t KeyLength(std::string_view name) { return name.size() + 3; }
    std::uint64_t KeyHead() const { return keyHead_; }
    std::uint64_t KeyHeadMask() const { return keyHeadMask_; } // the head's bytes that are the key's
    std::uint64_t KeyTail() const { return keyTail_; }

private:
    friend class FieldTable;
    static std::uint64_t KeyWord(std::string_view name, std::size_t from);

    std::string_view name_;
    FieldKind kind_;
    Accessors accessors_;
    const FieldTable* owner_ = nullptr;
    std::uint64_t keyHead_;
    std::uint64_t keyHeadMask_;
    std::uint64_t keyTail_;
};

class FieldTable {
public:
    template <class R>
    FieldTable(std::string_view recordName, Tag<R>, std::initializer_list<Field> fields)
        : recordName_(recordName), recordSize_(sizeof(R)), fields_(fields) {
        for (auto& field : fields_)
            field.owner_ = this;
    }
    FieldTable(const FieldTable&) = delete;
    FieldTable& operator=(const FieldTable&) = delete;

    std::string_view RecordName() const { return recordName_; }
    std::size_t RecordSize() const { return recordSize_; }
    std::span<const Field> Fields() const { return fields_; }

    // nullptr when the record has no member of that name (names match exactly).
    const Field* Find(std::string_view name) const;

    // The same, trying fields_[hint] first: members usually arrive in declaration order.
    const Field* Find(std::string_view name, std::size_t& hint) const;

private:
    std::string_view recordName_;
    std::size_t recordSize_;
    std::vector<Field> fields_;
};

inline RecordRef ListRef::At(std::size_t index) const {
    return {static_cast<char*>(Data) + index * Table->RecordSize(), Table};
}

namespace detail {

// How one C++ type maps onto a kind and a FieldValue.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<std::optional<std::string>> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static FieldValue Get(const std::optional<std::string>& v) { return v ? FieldValue(*v) : FieldValue(); }
    static bool Assign(std::optional<std::string>& target, FieldValue&& value) {
        if (std::holds_alternative<std::monostate>(value))
            target.reset();
        else if (auto* text = std::get_if<std::string>(&value))
            target = std::move(*text);
        else
            return false;
        return true;
    }
};

// A computed text that is always present; it is never assigned.
template <>
struct ValueTraits<std::string> {
    static constexpr FieldKind Kind = FieldKind::Text;
    static FieldValue Get(const std::string& v) { return FieldValue(v); }
};

template <class T, FieldKind K>
struct ScalarTraits {
    static constexpr FieldKind Kind = K;
    static FieldValue Get(const T& v) { return FieldValue(v); }
    static bool Assign(T& target, FieldValue&& value) {
        auto* v = std::get_if<T>(&value);
        if (!v)
            return false;
        target = *v;
        return true;
    }
};

template <>
struct ValueTraits<std::int32_t> : ScalarTraits<std::int32_t, FieldKind::Int32> {};
template <>
struct ValueTraits<bool> : ScalarTraits<bool, FieldKind::Bool> {};
template <>
struct ValueTraits<Platform::Decimal> : ScalarTraits<Platform::Decimal, FieldKind::Decimal> {};
template <>
struct ValueTraits<Platform::DateTime> : ScalarTraits<Platform::DateTime, FieldKind::DateTime> {};

template <HasFieldTable R>
struct ValueTraits<std::optional<R>> {
    static constexpr FieldKind Kind = FieldKind::Record;
    using Element = R;
    static FieldValue Get(const std::optional<R>& v) {
        if (!v)
            return {};
        return RecordRef{const_cast<R*>(&*v), &TableOf<R>()};
    }
    static bool Assign(std::optional<R>& target, FieldValue&& value) {
        if (std::holds_alternative<std::monostate>(value)) {
            target.reset();
            return true;
        }
        auto* ref = std::get_if<RecordRef>(&value);
        if (!ref || ref->Table != &TableOf<R>())
            return false;
        target = *static_cast<const R*>(ref->Record);
        return true;
    }
    static void* Emplace(std::optional<R>& target) { return &target.emplace(); }
};

inline constexpr std::size_t FirstListCapacity = 4;

inline void PrefetchForWriting(const void* memory, std::size_t bytes) {
    constexpr std::size_t CacheLine = 64;
    for (std::size_t offset = 0; offset < bytes; offset += CacheLine)
        __builtin_prefetch(static_cast<const char*>(memory) + offset, 1);
}

// A record as its default constructor makes it, made once, for new list elements to be copies of. A copy does
// what the member initialisers do; value-initialising (emplace_back()) a struct without a constructor of its own
// first clears all its bytes, which on x86-64 costs more than the rest of making the element.
template <class R>
const R& DefaultRecord() {
    static const R record;
    return record;
}

template <HasFieldTable R>
struct ValueTraits<std::optional<std::vector<R>>> {
    static constexpr FieldKind Kind = FieldKind::RecordList;
    using Element = R;
    static FieldValue Get(const std::optional<std::vector<R>>& v) {
        if (!v)
            return {};
        return ListRef{const_cast<R*>(v->data()), v->size(), &TableOf<R>()};
    }
    static bool Assign(std::optional<std::vector<R>>& target, FieldValue&& value) {
        if (std::holds_alternative<std::monostate>(value)) {
            target.reset();
            return true;
        }
        auto* list = std::get_if<ListRef>(&value);
        if (!list || list->Table != &TableOf<R>())
            return false;
        const R* first = static_cast<const R*>(list->Data);
        target.emplace(first, first + list->Count);
        return true;
    }
    static void Begin(std::optional<std::vector<R>>& target, std::size_t room) {
        if (target)
            target->clear();
        else
            target.emplace();
        if (room > 0) {
            target->reserve(room);
            // The room is memory fresh from the allocator, which the elements then fill one member at a time:
            // asking for all of its lines at once overlaps their fetches, where the writes alone would wait for
            // each line in turn as they reach it.
            PrefetchForWriting(target->data(), room * sizeof(R));
        }
    }
    static void* Append(std::optional<std::vector<R>>& target) {
        // A record's lists are short as a rule: room for a few at once saves the reallocations (and the moves
        // of whole records) of growing one at a time.
        if (target->capacity() == 0)
            target->reserve(FirstListCapacity);
        return &target->emplace_back(DefaultRecord<R>());
    }
};

template <class M>
struct MemberPointer;
template <class C, class T>
struct MemberPointer<T C::*> {
    using Class = C;
    using Type = T;
};

template <class G>
struct GetterPointer;
template <class C, class T>
struct GetterPointer<T (C::*)() const> {
    using Class = C;
    using Type = std::remove_cvref_t<T>;
};
template <class C, class T>
struct GetterPointer<T (C::*)() const noexcept> {
    using Class = C;
    using Type = std::remove_cvref_t<T>;
};

template <class S>
struct SetterPointer;
template <class C, class P>
struct SetterPointer<void (C::*)(P)> {
    using Class = C;
    using Type = std::remove_cvref_t<P>;
};
template <class C, class P>
struct SetterPointer<void (C::*)(P) noexcept> {
    using Class = C;
    using Type = std::remove_cvref_t<P>;
};

// The parts that only records and lists have, reached through the stored value's own reference.
template <class Traits, auto Storage>
void AddNestedAccessors(Field::Accessors& a) {
    if constexpr (Traits::Kind == FieldKind::Record || Traits::Kind == FieldKind::RecordList)
        a.ElementTable = &TableOf<typename Traits::Element>;
    if constexpr (Traits::Kind == FieldKind::Record)
        a.EmplaceRecord = [](void* r) { return Traits::Emplace(Storage(r)); };
    if constexpr (Traits::Kind == FieldKind::RecordList) {
        a.BeginList = [](void* r, std::size_t room) { Traits::Begin(Storage(r), room); };
        a.AppendElement = [](void* r) { return Traits::Append(Storage(r)); };
    }
}

template <auto MemberPtr>
auto& MemberOf(void* record) {
    using Class = typename MemberPointer<decltype(MemberPtr)>::Class;
    return static_cast<Class*>(record)->*MemberPtr;
}

} // namespace detail

// A plain data member.
template <auto MemberPtr>
Field Member(std::string_view name) {
    using P = detail::MemberPointer<decltype(MemberPtr)>;
    using Traits = detail::ValueTraits<typename P::Type>;
    Field::Accessors a;
    a.Get = [](const void* r) { return Traits::Get(static_cast<const typename P::Class*>(r)->*MemberPtr); };
    a.Set = [](void* r, FieldValue&& v) { return Traits::Assign(detail::MemberOf<MemberPtr>(r), std::move(v)); };
    detail::AddNestedAccessors<Traits, detail::MemberOf<MemberPtr>>(a);
    // The member pointer is the member's offset: that is how the Itanium C++ ABI (GCC and Clang on every
    // target) represents one. An offset spares the reader a call through a pointer for every value it stores.
    static_assert(sizeof(MemberPtr) == sizeof(std::ptrdiff_t), "a pointer to a data member is its offset");
    a.StorageOffset = std::bit_cast<std::ptrdiff_t>(MemberPtr);
    return Field(name, Traits::Kind, a);
}

// A text, number, flag or date property with behaviour: read through its getter, written through its setter.
template <auto GetterPtr, auto SetterPtr>
Field Property(std::string_view name) {
    using G = detail::GetterPointer<decltype(GetterPtr)>;
    using S = detail::SetterPointer<decltype(SetterPtr)>;
    using Traits = detail::ValueTraits<typename S::Type>;
    static_assert(Traits::Kind == detail::ValueTraits<typename G::Type>::Kind, "getter and setter differ in kind");
    static_assert(Traits::Kind != FieldKind::Record && Traits::Kind != FieldKind::RecordList,
                  "nested records and lists are plain members");
    Field::Accessors a;
    a.Get = [](const void* r) {
        return detail::ValueTraits<typename G::Type>::Get((static_cast<const typename G::Class*>(r)->*GetterPtr)());
    };
    a.Set = [](void* r, FieldValue&& v) {
        typename S::Type value{};
        if (!Traits::Assign(value, std::move(v)))
            return false;
        (static_cast<typename S::Class*>(r)->*SetterPtr)(std::move(value));
        return true;
    };
    return Field(name, Traits::Kind, a);
}

// A computed property: written to JSON, never read from it, and not writable through a binding.
template <auto GetterPtr>
Field ReadOnly(std::string_view name) {
    using G = detail::GetterPointer<decltype(GetterPtr)>;
    using Traits = detail::ValueTraits<typename G::Type>;
    static_assert(Traits::Kind != FieldKind::Record && Traits::Kind != FieldKind::RecordList,
                  "nested records and lists are plain members");
    Field::Accessors a;
    a.Get = [](const void* r) { return Traits::Get((static_cast<const typename G::Class*>(r)->*GetterPtr)()); };
    return Field(name, Traits::Kind, a);
}

} // namespace Platform::Json
