#pragma once

#include "contracts/kvar/PeriodRequest.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyAccessors.h"

#include <memory>

// One period request of the overview's period list: the period, the amount and the text in three columns,
// highlighted when the request's state flag is false. The Item setter writes the labels; nothing is bound.
class PeriodRowView : public Platform::Forms::ContentView {
public:
    PeriodRowView();

    FORMS_PROPERTY_READER(std::shared_ptr<KVAR::ApiModels::PeriodRequest>, Item)
    // Stores the record and writes the labels from it; a null record is stored and leaves the labels as they are.
    void SetItem(std::shared_ptr<KVAR::ApiModels::PeriodRequest> value);

    std::shared_ptr<Platform::Forms::Label> LeadLabel;
    std::shared_ptr<Platform::Forms::Label> AmountLabel;
    std::shared_ptr<Platform::Forms::Label> TextLabel;

private:
    void BuildElementTree();
};
