#include "views/ViewSupport.h"

#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Label.h"
#include "platform/forms/Style.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace ViewSupport {

using namespace Platform::Forms;

std::string ValueFormat(std::string_view format) { return "{0:" + std::string(format) + "}"; }

namespace {

// The fixed texts of labels are a few, and each list row shows the same ones: each is stored once and shared.
// Views may be built on any thread.
struct FixedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

Value FixedText(std::string_view text) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Value, FixedTextHash, std::equal_to<>> texts;
    std::lock_guard lock(mutex);
    auto found = texts.find(text);
    if (found == texts.end())
        found = texts.emplace(std::string(text), Value(std::string(text))).first;
    return found->second;
}

} // namespace

std::shared_ptr<Label> MakeLabel(std::string_view styleKey, std::string_view text) {
    auto label = std::make_shared<Label>();
    label->SetValue(VisualElement::StyleProperty(), Theme::StyleValueOf(styleKey));
    label->SetValue(Label::TextProperty(), FixedText(text));
    return label;
}

std::shared_ptr<BoxView> MakeSeparator() {
    auto separator = std::make_shared<BoxView>();
    separator->SetBackgroundColor(Theme::Colour(Texts::SeparatorGrey));
    return separator;
}

} // namespace ViewSupport
