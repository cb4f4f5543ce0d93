#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/forms/ContentView.h"

#include <memory>

// One item as a block of four captions and four values over a grey separator: the item list stacks one per
// item. The values follow Item through their bindings.
class DetailGridView : public Platform::Forms::ContentView {
public:
    DetailGridView();

    static const Platform::Forms::BindableProperty& ItemProperty();
    std::shared_ptr<KVAR::ApiModels::ItemRecord> Item() const {
        return GetValue<std::shared_ptr<KVAR::ApiModels::ItemRecord>>(ItemProperty());
    }
    void SetItem(std::shared_ptr<KVAR::ApiModels::ItemRecord> value) { SetValue(ItemProperty(), std::move(value)); }

private:
    void BuildElementTree();
};
