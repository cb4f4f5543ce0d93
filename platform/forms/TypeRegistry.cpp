#include "platform/forms/TypeRegistry.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"

#include <stdexcept>

namespace Platform::Forms {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(ElementType type) {
    std::lock_guard lock(mutex_);
    for (auto& existing : types_) {
        if (existing->Name == type.Name) {
            *existing = std::move(type);
            return;
        }
    }
    types_.push_back(std::make_unique<ElementType>(std::move(type)));
}

const ElementType* TypeRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& type : types_) {
        if (type->Name == name)
            return type.get();
    }
    return nullptr;
}

std::shared_ptr<BindableObject> TypeRegistry::Create(std::string_view name) const {
    const auto* type = Find(name);
    if (!type)
        throw std::invalid_argument("unknown element type '" + std::string(name) + "'");
    if (!type->Create)
        throw std::invalid_argument("element type '" + std::string(name) + "' cannot be created");
    return type->Create();
}

const BindableProperty* TypeRegistry::FindAttachedProperty(std::string_view typeName,
                                                           std::string_view propertyName) const {
    const auto* type = Find(typeName);
    if (!type)
        return nullptr;
    return BindableProperty::FindByName(type->AttachedProperties, propertyName);
}

void RegisterBuiltInTypes() {
    auto& registry = TypeRegistry::Instance();
    registry.Register<Element>("Element");
    registry.Register<VisualElement>("VisualElement");
    registry.Register<View>("View");
    registry.Register<Layout>("Layout");
    registry.Register<Grid>("Grid", {&Grid::RowProperty(), &Grid::ColumnProperty(), &Grid::RowSpanProperty(),
                                     &Grid::ColumnSpanProperty()});
    registry.Register<RowDefinition>("RowDefinition");
    registry.Register<ColumnDefinition>("ColumnDefinition");
    registry.Register<StackLayout>("StackLayout");
    registry.Register<AbsoluteLayout>("AbsoluteLayout",
                                      {&AbsoluteLayout::LayoutBoundsProperty(), &AbsoluteLayout::LayoutFlagsProperty()});
    registry.Register<ScrollView>("ScrollView");
    registry.Register<ContentView>("ContentView");
    registry.Register<Label>("Label");
    registry.Register<Button>("Button");
    registry.Register<Entry>("Entry");
    registry.Register<Picker>("Picker");
    registry.Register<DatePicker>("DatePicker");
    registry.Register<Image>("Image");
    registry.Register<BoxView>("BoxView");
    registry.Register<GestureRecognizer>("GestureRecognizer");
    registry.Register<TapGestureRecognizer>("TapGestureRecognizer");
}

} // namespace Platform::Forms
