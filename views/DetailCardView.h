#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "contracts/kvar/KvarRecord04.h"
#include "platform/forms/Button.h"
#include "platform/forms/Color.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/PropertyAccessors.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>

// The card of one entry of an item on the item detail screen: nine data labels bound to the entry, one text
// per line of the entry, and an action button that sends the entry's action after a confirmation.
//
// The screen sets ParentRecord, then Item, then CardColor, possibly on a worker before the card is shown.
// The card must be owned by a shared_ptr: a running action keeps the card alive until it ends.
class DetailCardView : public Platform::Forms::ContentView {
public:
    DetailCardView();

    FORMS_PROPERTY_READER(std::shared_ptr<KVAR::ApiModels::KvarRecord04>, Item)
    // Stores the entry, shows the action button unless the item or the entry hides actions, and appends one
    // label per line. Throws std::logic_error when ParentRecord is not set yet.
    void SetItem(std::shared_ptr<KVAR::ApiModels::KvarRecord04> value);

    FORMS_PROPERTY(Platform::Forms::Color, CardColor)

    // The item that owns the entry; not bindable.
    const std::shared_ptr<KVAR::ApiModels::ItemRecord>& ParentRecord() const { return parentRecord_; }
    void SetParentRecord(std::shared_ptr<KVAR::ApiModels::ItemRecord> value) { parentRecord_ = std::move(value); }

    std::shared_ptr<Platform::Forms::StackLayout> LinesLayout;
    std::shared_ptr<Platform::Forms::Button> ActionButton;

private:
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    // Confirmation on the main page, reachability check, the entry action; on success the button goes and
    // the entry's status becomes CardDoneStatusText. A refusal at any step changes nothing and shows nothing.
    Platform::FireAndForget OnActionClicked(Platform::Forms::BindableObject& sender,
                                            const Platform::Forms::EventArgs& args);

    std::shared_ptr<KVAR::ApiModels::ItemRecord> parentRecord_;
};
