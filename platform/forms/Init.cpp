/*
 * Fills the type registry for markup: the built-in types first, then three page types, of which
 * NavigationPage also hands over its HasNavigationBar property.
 */
#include "platform/forms/Init.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/TypeRegistry.h"

namespace Platform::Forms {

void Init() {
    RegisterBuiltInTypes();
    auto& registry = TypeRegistry::Instance();
    registry.Register<Page>("Page");
    registry.Register<ContentPage>("ContentPage");
    registry.Register<NavigationPage>("NavigationPage", {&NavigationPage::HasNavigationBarProperty()});
}

} // namespace Platform::Forms
