#include "app/App.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"

#include "platform/core/Log.h"
#include "platform/forms/Button.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Style.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"

using namespace Platform::Forms;

namespace {

OnPlatform<std::string> PerPlatform(const char* iOS, const char* android) {
    OnPlatform<std::string> text;
    text.iOS = iOS;
    text.Android = android;
    return text;
}

std::shared_ptr<Style> ButtonStyle(const ResourceDictionary& resources, const char* border, const char* background,
                                   const char* text) {
    auto style = Style::For<Button>("Button");
    style->Add(Button::FontFamilyProperty(), resources.Get<std::string>(Texts::FontFamilyA))
        .Add(Button::FontSizeProperty(), Theme::FromText(Button::FontSizeProperty(), Texts::ButtonFontSize))
        .Add(Button::BorderWidthProperty(), 1.0)
        .Add(VisualElement::HeightRequestProperty(), Theme::FromText(VisualElement::HeightRequestProperty(), Texts::ButtonHeight))
        .Add(Button::CornerRadiusProperty(), 5)
        .Add(Button::BorderColorProperty(), Theme::Colour(border))
        .Add(VisualElement::BackgroundColorProperty(), Theme::Colour(background))
        .Add(Button::TextColorProperty(), Theme::Colour(text))
        .Add(View::MarginProperty(), Thickness(20, 0, 20, 20));
    return style;
}

// A label style: its font family by key from the same dictionary, its size text, then the setters that follow.
std::shared_ptr<Style> LabelStyle(const ResourceDictionary& resources, const char* fontFamilyKey, const char* fontSize) {
    auto style = Style::For<Label>("Label");
    style->Add(Label::FontFamilyProperty(), resources.Get<std::string>(fontFamilyKey))
        .Add(Label::FontSizeProperty(), Theme::FromText(Label::FontSizeProperty(), fontSize));
    return style;
}

} // namespace

App::App(const RootPageFactory& createRootPage) {
    BuildTree(*this, &App::BuildElementTree);
    StartOpeningStorageFolder();
    SetMainPage(std::make_shared<NavigationPage>(createRootPage()));
}

void App::BuildElementTree() {
    // The dictionary is the application's before the first entry goes in, and the font families come first:
    // the styles look them up by key while they are built.
    auto dictionary = std::make_shared<ResourceDictionary>();
    SetResources(dictionary);
    auto& resources = *dictionary;

    resources.Add(Texts::FontFamilyA, PerPlatform(Texts::FontFamilyAIos, Texts::FontFamilyAAndroid));
    resources.Add(Texts::FontFamilyB, PerPlatform(Texts::FontFamilyBIos, Texts::FontFamilyBAndroid));
    resources.Add(Texts::FontFamilyC, PerPlatform(Texts::FontFamilyCIos, Texts::FontFamilyCAndroid));
    resources.Add(Texts::FontFamilyD, PerPlatform(Texts::FontFamilyDIos, Texts::FontFamilyDAndroid));

    const auto& height = VisualElement::HeightRequestProperty();
    OnPlatform<double> entryHeight;
    entryHeight.iOS = Theme::FromText(height, Texts::EntryHeightIos).Get<double>();
    entryHeight.Android = Theme::FromText(height, Texts::ButtonHeight).Get<double>();
    auto entryStyle = Style::For<Entry>("Entry");
    entryStyle->Add(height, entryHeight);
    resources.Add(Texts::EntryStyle, entryStyle);

    resources.Add(Texts::ButtonStyleLight,
                  ButtonStyle(resources, Texts::DarkBlue, Texts::LightButtonBackground, Texts::DarkBlue));
    resources.Add(Texts::ButtonStyleGrey,
                  ButtonStyle(resources, Texts::GreyButtonBorder, Texts::GreyButtonBackground, Texts::GreyButtonBorder));

    const auto& bold = Label::FontAttributesProperty();
    auto accent = LabelStyle(resources, Texts::FontFamilyB, Texts::AccentFontSize);
    accent->Add(Label::TextColorProperty(), Theme::Colour(Texts::AccentColour))
        .Add(Label::VerticalTextAlignmentProperty(), Theme::FromText(Label::VerticalTextAlignmentProperty(), Texts::CentreAlignment))
        .Add(Label::HorizontalTextAlignmentProperty(),
             Theme::FromText(Label::HorizontalTextAlignmentProperty(), Texts::CentreAlignment))
        .Add(bold, Theme::FromText(bold, Texts::StrongFontAttributes));
    resources.Add(Texts::LabelStyleAccent, accent);

    auto strong = LabelStyle(resources, Texts::FontFamilyB, Texts::LabelFontSize);
    strong->Add(bold, Theme::FromText(bold, Texts::StrongFontAttributes));
    resources.Add(Texts::LabelStyleStrong, strong);

    resources.Add(Texts::LabelStyleCard, LabelStyle(resources, Texts::FontFamilyA, Texts::LabelFontSize));
    resources.Add(Texts::LabelStyleValue, LabelStyle(resources, Texts::FontFamilyC, Texts::LabelFontSize));
    resources.Add(Texts::LabelStyleCaption, LabelStyle(resources, Texts::FontFamilyC, Texts::CaptionFontSize));

    auto line = LabelStyle(resources, Texts::FontFamilyC, Texts::ButtonFontSize);
    line->Add(Label::TextColorProperty(), Theme::Colour(Texts::LineTextColour));
    resources.Add(Texts::LabelStyleLine, line);

    auto section = LabelStyle(resources, Texts::FontFamilyB, Texts::LabelFontSize);
    section->Add(Label::TextColorProperty(), Theme::Colour(Texts::DarkBlue))
        .Add(bold, Theme::FromText(bold, Texts::StrongFontAttributes))
        .Add(View::MarginProperty(), Thickness(2, 10, 2, 0));
    resources.Add(Texts::LabelStyleSection, section);

    auto fieldName = LabelStyle(resources, Texts::FontFamilyB, Texts::AccentFontSize);
    fieldName->Add(Label::TextColorProperty(), Theme::Colour(Texts::FieldNameColour));
    resources.Add(Texts::LabelStyleFieldName, fieldName);

    auto fieldValue = LabelStyle(resources, Texts::FontFamilyA, Texts::FieldValueFontSize);
    fieldValue->Add(Label::TextColorProperty(), Theme::Colour(Texts::FieldValueColour));
    resources.Add(Texts::LabelStyleFieldValue, fieldValue);
}

void App::StartOpeningStorageFolder() {
    // Nobody observes the outcome: the photo flows open the folder by the same name later and report their
    // own failures. A data directory that cannot even be created is logged here, so the app still starts.
    try {
        (void)Platform::Storage::FileSystem::Current().LocalStorage()->CreateFolderAsync(
            Texts::StorageFolderName, Platform::Storage::CreationCollisionOption::OpenIfExists);
    } catch (const std::exception& error) {
        Platform::Log::WriteLine("The storage folder could not be opened:");
        Platform::Log::WriteLine(error);
    }
}
