#pragma once

#include "platform/forms/BindableObject.h"
#include "platform/forms/Event.h"
#include "platform/forms/Value.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Platform::Forms {

enum class NotifyCollectionChangedAction { Add, Remove, Replace, Move, Reset };

// What changed in a collection. Reset (after Clear) carries the removed items as OldItems.
struct NotifyCollectionChangedEventArgs : EventArgs {
    NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction action, std::vector<Value> newItems,
                                     int newStartingIndex, std::vector<Value> oldItems, int oldStartingIndex)
        : Action(action),
          NewItems(std::move(newItems)),
          NewStartingIndex(newStartingIndex),
          OldItems(std::move(oldItems)),
          OldStartingIndex(oldStartingIndex) {}

    NotifyCollectionChangedAction Action;
    std::vector<Value> NewItems;
    int NewStartingIndex;
    std::vector<Value> OldItems;
    int OldStartingIndex;
};

// A list that raises CollectionChanged (with its owner as sender) after every change. The owner's hooks run
// before the event: an element collection uses them to adopt and release its children.
template <class T>
class ObservableCollection {
public:
    // Each takes the collection's owner. Plain functions, and the collection keeps only a pointer to them
    // (hooks kept for the program's life): every view has a collection, and a tree has thousands of views.
    struct Hooks {
        // Runs before an item goes in; may throw to refuse it.
        void (*Adding)(BindableObject& owner, const T& item) = nullptr;
        void (*Added)(BindableObject& owner, const T& item) = nullptr;
        void (*Removed)(BindableObject& owner, const T& item) = nullptr;
    };

    explicit ObservableCollection(BindableObject& owner, const Hooks* hooks = nullptr)
        : owner_(owner), hooks_(hooks ? hooks : &NoHooks) {}
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](std::size_t index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // A copy, safe to walk while the collection changes.
    std::vector<T> Items() const { return items_; }

    int IndexOf(const T& item) const {
        auto found = std::find(items_.begin(), items_.end(), item);
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item) { Insert(items_.size(), std::move(item)); }

    void Insert(std::size_t index, T item) {
        if (index > items_.size())
            throw std::out_of_range("ObservableCollection::Insert: index out of range");
        if (hooks_->Adding)
            hooks_->Adding(owner_, item);
        // Grown by half, not doubled: each row of a list holds a few small collections, which doubling would
        // leave with room for as many items again.
        if (items_.size() == items_.capacity())
            items_.reserve(items_.size() + items_.size() / 2 + 1);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        if (hooks_->Added)
            hooks_->Added(owner_, item);
        CollectionChanged.Raise(owner_, NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Add,
                                                                         {Value(item)}, static_cast<int>(index), {}, -1));
    }

    bool Remove(const T& item) {
        auto index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(static_cast<std::size_t>(index));
        return true;
    }

    void RemoveAt(std::size_t index) {
        if (index >= items_.size())
            throw std::out_of_range("ObservableCollection::RemoveAt: index out of range");
        T item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        if (hooks_->Removed)
            hooks_->Removed(owner_, item);
        CollectionChanged.Raise(owner_, NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Remove, {}, -1,
                                                                         {Value(item)}, static_cast<int>(index)));
    }

    void Clear() {
        if (items_.empty())
            return;
        auto removed = std::move(items_);
        items_.clear();
        std::vector<Value> oldItems;
        oldItems.reserve(removed.size());
        for (const auto& item : removed) {
            if (hooks_->Removed)
                hooks_->Removed(owner_, item);
            oldItems.emplace_back(item);
        }
        CollectionChanged.Raise(
            owner_, NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Reset, {}, -1, std::move(oldItems), 0));
    }

    Event<NotifyCollectionChangedEventArgs> CollectionChanged;

private:
    static constexpr Hooks NoHooks{};

    BindableObject& owner_;
    const Hooks* hooks_;
    std::vector<T> items_;
};

} // namespace Platform::Forms
