/*
 * Ties each view class to the name under which markup can ask for it.
 */
#include "views/ViewTypes.h"

#include "platform/forms/TypeRegistry.h"
#include "views/BusyOverlayView.h"
#include "views/DetailCardView.h"
#include "views/DetailGridView.h"
#include "views/FormFieldViews.h"
#include "views/PageHeaderView.h"
#include "views/PeriodRowView.h"
#include "views/QuantityRowView.h"
#include "views/ScannerOverlayView.h"

// The names are plain strings that the compiler does not compare with the classes: after renaming
// a class, its string here and the markup that uses it must be changed by hand. A new view needs
// its header included above and its own line here.
void RegisterViewTypes() {
    auto& registry = Platform::Forms::TypeRegistry::Instance();
    registry.Register<BusyOverlayView>("BusyOverlayView");
    registry.Register<CaptionView>("CaptionView");
    registry.Register<DateFieldView>("DateFieldView");
    registry.Register<DetailCardView>("DetailCardView");
    registry.Register<DetailGridView>("DetailGridView");
    registry.Register<InputFieldView>("InputFieldView");
    registry.Register<PageHeaderView>("PageHeaderView");
    registry.Register<PeriodRowView>("PeriodRowView");
    registry.Register<QuantityRowView>("QuantityRowView");
    registry.Register<ScannerOverlayView>("ScannerOverlayView");
    registry.Register<TextFieldView>("TextFieldView");
}
