#pragma once

#include "contracts/kvar/KvarRecord07.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyAccessors.h"

#include <memory>

// One quantity record of the overview's quantity list: the number and three amounts in four columns. Without
// a record the row shows the list's four headings. The Item setter writes the labels; nothing is bound.
class QuantityRowView : public Platform::Forms::ContentView {
public:
    QuantityRowView();

    FORMS_PROPERTY_READER(std::shared_ptr<KVAR::ApiModels::KvarRecord07>, Item)
    // Stores the record and writes the labels from it; a null record is stored and leaves the labels as they are.
    void SetItem(std::shared_ptr<KVAR::ApiModels::KvarRecord07> value);

    std::shared_ptr<Platform::Forms::Label> LeadLabel;
    std::shared_ptr<Platform::Forms::Label> AmountLabel1;
    std::shared_ptr<Platform::Forms::Label> AmountLabel2;
    std::shared_ptr<Platform::Forms::Label> AmountLabel3;

private:
    void BuildElementTree();
};
