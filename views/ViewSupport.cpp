#include "views/ViewSupport.h"

#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Label.h"
#include "platform/forms/Style.h"

namespace ViewSupport {

using namespace Platform::Forms;

std::string ValueFormat(std::string_view format) { return "{0:" + std::string(format) + "}"; }

std::shared_ptr<Label> MakeLabel(std::string_view styleKey, std::string_view text) {
    auto label = std::make_shared<Label>();
    label->SetStyle(Theme::StyleOf(styleKey));
    label->SetText(std::string(text));
    return label;
}

std::shared_ptr<BoxView> MakeSeparator() {
    auto separator = std::make_shared<BoxView>();
    separator->SetBackgroundColor(Theme::Colour(Texts::SeparatorGrey));
    return separator;
}

} // namespace ViewSupport
