#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/PropertyAccessors.h"

#include <memory>

// One item as a block of four captions and four values over a grey separator: the item list stacks one per
// item. The values follow Item through their bindings.
class DetailGridView : public Platform::Forms::ContentView {
public:
    DetailGridView();

    FORMS_PROPERTY(std::shared_ptr<KVAR::ApiModels::ItemRecord>, Item)

private:
    void BuildElementTree();
};
