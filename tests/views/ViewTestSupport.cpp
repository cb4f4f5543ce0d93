#include "ViewTestSupport.h"

#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Style.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "app/Texts.h"

namespace ViewTests {

using namespace Platform::Forms;

namespace {

std::shared_ptr<Style> LabelStyle(double fontSize, FontAttributes attributes, std::optional<Color> textColor = {}) {
    auto style = Style::For<Label>("Label");
    style->Add(Label::FontSizeProperty(), fontSize);
    style->Add(Label::FontAttributesProperty(), attributes);
    if (textColor)
        style->Add(Label::TextColorProperty(), *textColor);
    return style;
}

} // namespace

ViewTestApp::ViewTestApp() {
    auto resources = std::make_shared<ResourceDictionary>();
    resources->Add(std::string(Texts::LabelStyleStrong), LabelStyle(14, FontAttributes::Bold));
    resources->Add(std::string(Texts::LabelStyleCard), LabelStyle(14, FontAttributes::None));
    resources->Add(std::string(Texts::LabelStyleValue), LabelStyle(14, FontAttributes::None));
    resources->Add(std::string(Texts::LabelStyleCaption), LabelStyle(18, FontAttributes::None));
    resources->Add(std::string(Texts::LabelStyleLine), LabelStyle(12, FontAttributes::None, Color::FromRgb(1, 29, 73)));
    SetResources(resources);

    RootPage = std::make_shared<ContentPage>();
    SetMainPage(std::make_shared<NavigationPage>(RootPage));
}

ViewTest::ViewTest() : previousCulture_(Platform::Culture::Current()) {
    Platform::Culture::SetCurrent(*Platform::Culture::FromName("de-DE"));
    app = driver.Start<ViewTestApp>();
}

ViewTest::~ViewTest() { Platform::Culture::SetCurrent(*previousCulture_); }

void ViewTest::Show(std::shared_ptr<View> view) {
    app->RootPage->SetContent(std::move(view));
    driver.RunUntilIdle();
}

void ViewTest::LayOut() { LayoutEngine().Arrange(*driver.VisiblePage(), Rectangle(0, 0, 390, 844)); }

} // namespace ViewTests
