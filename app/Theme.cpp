#include "app/Theme.h"

#include "app/Texts.h"
#include "platform/forms/Application.h"
#include "platform/forms/BindableProperty.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Style.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

using namespace Platform::Forms;

namespace Theme {
namespace {

ResourceDictionary& AppResources(std::string_view key) {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("the resource '" + std::string(key) + "' is looked up before the application exists");
    return application->Resources();
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The row heights and column widths are a few texts that every row of a list uses again: each is read once,
// and every definition of that length shares its one stored value. Views may be built on any thread.
const Value& LengthValue(std::string_view text) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Value, TextHash, std::equal_to<>> lengths;
    std::lock_guard lock(mutex);
    if (auto found = lengths.find(text); found != lengths.end())
        return found->second;
    // Entries are never removed, and a node keeps its place when the map grows: the reference stays valid.
    return lengths.emplace(std::string(text), Value(GridLength::Parse(text))).first->second;
}

// The tracks of a grid as one shared list of lengths: the rows of a list all ask for the same few.
Grid::TrackLengths Tracks(std::initializer_list<std::string_view> lengths) {
    std::string key;
    for (auto text : lengths) {
        key += text;
        key += '\n';
    }
    static std::mutex mutex;
    static std::unordered_map<std::string, Grid::TrackLengths, TextHash, std::equal_to<>> lists;
    std::lock_guard lock(mutex);
    if (auto found = lists.find(key); found != lists.end())
        return found->second;
    auto list = std::make_shared<std::vector<Value>>();
    list->reserve(lengths.size());
    for (auto text : lengths)
        list->push_back(LengthValue(text));
    return lists.emplace(std::move(key), std::move(list)).first->second;
}

} // namespace

GridLength Length(std::string_view text) { return LengthValue(text).Get<GridLength>(); }

void AddRows(Grid& grid, std::initializer_list<std::string_view> heights) {
    grid.AddRows(Tracks(heights));
}

void AddColumns(Grid& grid, std::initializer_list<std::string_view> widths) {
    grid.AddColumns(Tracks(widths));
}

void SetZeroSpacing(Grid& grid) { grid.SetRowSpacing(0); }

double FontSize(std::string_view text, const BindableObject& target) { return Device::ParseFontSize(text, &target); }

TextAlignment Alignment(std::string_view text) { return ParseEnum<TextAlignment>(text); }

TextAlignment Centred() { return Alignment(Texts::CentreAlignment); }

LayoutOptions Options(std::string_view text) { return LayoutOptions::Parse(text); }

Color Colour(std::string_view text) {
    if (auto named = Color::FromName(text))
        return *named;
    return Color::FromHex(text);
}

Value FromText(const BindableProperty& property, std::string_view text) { return property.ConvertFromText(text); }

std::shared_ptr<Style> StyleOf(std::string_view key) {
    return AppResources(key).Get<std::shared_ptr<Style>>(key);
}

Value StyleValueOf(std::string_view key) { return AppResources(key)[key]; }

std::string FontFamily(std::string_view key) { return AppResources(key).Get<std::string>(key); }

} // namespace Theme
