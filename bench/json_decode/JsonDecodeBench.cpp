// Decodes a JSON array of 10,000 ItemRecords (3 entries of 3 lines each) into records through our field
// tables, and beside it, in the same run and interleaved with it: nlohmann::json (parse to a DOM, then
// convert; the peer) and a bare simdjson On-Demand walk of the same text that visits every value and builds
// nothing (the limit for a decoder on that parser). Targets: at least 25 times the peer's speed, and at least
// 0.70 of the walk's.
//
// Usage: json_decode_bench [rounds]. Each round decodes once with each of the three, in turned order; a
// figure is bytes per second of the decoding thread's CPU time, so other programs' turns on a shared machine
// do not count, and the ratios are taken round by round (bench/common/PairedRuns.h).

#include "contracts/kvar/ItemRecord.h"
#include "platform/core/Culture.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "bench/common/PairedRuns.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace KVAR::ApiModels;

namespace {

constexpr int ItemCount = 10'000;
constexpr int DefaultRounds = 15;
constexpr double TargetOverPeer = 25;
constexpr double TargetOfWalk = 0.70;

std::string MakeDocument() {
    std::vector<ItemRecord> items(ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        ItemRecord& item = items[static_cast<std::size_t>(i)];
        std::string n = std::to_string(i);
        item.Id = 100'000 + i;
        item.IsActive = i % 2 == 0;
        item.Number = "N-" + n;
        item.Category = "Category " + std::to_string(i % 7);
        item.ListText = "North,Hall " + n + ",Gate \"B\"";
        item.Description = "Pump station with a longer description text, item " + n;
        item.Name = "Pump " + n;
        item.IsUrgent = i % 5 == 0;
        item.Location = "Stra\xC3\x9F" "e " + n;
        item.SetDefaultedText("open");
        item.Code = "A" + n;
        item.Owner = "Owner " + n;
        item.Contact = "contact" + n + "@example.org";
        item.Remark = i % 3 == 0 ? std::optional<std::string>() : "Remark\nwith line break";
        item.CreatedAt = Platform::DateTime(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60);
        item.Entries.emplace();
        for (int e = 0; e < 3; ++e) {
            KvarRecord04& entry = item.Entries->emplace_back();
            entry.Id = i * 10 + e;
            entry.Status = e == 0 ? "Done" : "Open";
            entry.Date = item.CreatedAt.AddDays(e);
            entry.Reference = "REF/" + n + "/" + std::to_string(e);
            entry.Name = "Entry " + std::to_string(e);
            entry.Category = "Service";
            entry.Description = "Check the seals and replace the filter";
            entry.Location = "Level " + std::to_string(e);
            entry.Unit = "pcs";
            entry.Lines.emplace();
            for (int l = 0; l < 3; ++l) {
                KvarRecord05& line = entry.Lines->emplace_back();
                line.Value = Platform::Decimal::Parse(std::to_string(i % 1000) + "." + std::to_string(10 + l * 25));
                line.FirstText = "kg";
                line.SecondText = "Material " + std::to_string(l);
            }
        }
    }
    return Platform::Json::WriteList(items);
}

// The peer: nlohmann's DOM, then one conversion per member. Its numbers are doubles, so a decimal goes
// through its shortest text (it cannot keep "1.50"'s scale; that only makes the peer's job easier).
std::optional<std::string> Text(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return it->get<std::string>();
}

template <class T>
void Number(const nlohmann::json& object, const char* name, T& target) {
    auto it = object.find(name);
    if (it != object.end())
        target = it->get<T>();
}

Platform::DateTime Date(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? Platform::DateTime() : Platform::DateTime::ParseIso8601(it->get_ref<const std::string&>());
}

Platform::Decimal DecimalOf(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end())
        return {};
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, it->get<double>());
    return Platform::Decimal::Parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

KvarRecord05 LineFrom(const nlohmann::json& j) {
    KvarRecord05 line;
    line.Value = DecimalOf(j, "Value");
    line.FirstText = Text(j, "FirstText");
    line.SecondText = Text(j, "SecondText");
    return line;
}

KvarRecord04 EntryFrom(const nlohmann::json& j) {
    KvarRecord04 entry;
    Number(j, "Id", entry.Id);
    entry.Status = Text(j, "Status");
    entry.Date = Date(j, "Date");
    entry.Reference = Text(j, "Reference");
    entry.Name = Text(j, "Name");
    entry.Category = Text(j, "Category");
    entry.Description = Text(j, "Description");
    entry.Location = Text(j, "Location");
    entry.Address = Text(j, "Address");
    entry.Contact = Text(j, "Contact");
    entry.Phone = Text(j, "Phone");
    entry.Unit = Text(j, "Unit");
    entry.Note = Text(j, "Note");
    entry.Remark = Text(j, "Remark");
    Number(j, "HideAction", entry.HideAction);
    auto lines = j.find("Lines");
    if (lines != j.end() && lines->is_array()) {
        entry.Lines.emplace();
        for (const auto& line : *lines)
            entry.Lines->push_back(LineFrom(line));
    }
    return entry;
}

ItemRecord ItemFrom(const nlohmann::json& j) {
    ItemRecord item;
    Number(j, "Id", item.Id);
    Number(j, "IsActive", item.IsActive);
    item.Number = Text(j, "Number");
    item.Category = Text(j, "Category");
    item.ListText = Text(j, "ListText");
    item.Description = Text(j, "Description");
    item.Name = Text(j, "Name");
    Number(j, "IsUrgent", item.IsUrgent);
    item.Location = Text(j, "Location");
    if (j.contains("DefaultedText"))
        item.SetDefaultedText(Text(j, "DefaultedText"));
    item.Code = Text(j, "Code");
    item.Owner = Text(j, "Owner");
    item.Contact = Text(j, "Contact");
    item.Remark = Text(j, "Remark");
    item.CreatedAt = Date(j, "CreatedAt");
    Number(j, "HideActions", item.HideActions);
    auto entries = j.find("Entries");
    if (entries != j.end() && entries->is_array()) {
        item.Entries.emplace();
        for (const auto& entry : *entries)
            item.Entries->push_back(EntryFrom(entry));
    }
    return item;
}

std::vector<ItemRecord> DecodeWithPeer(const std::string& json) {
    nlohmann::json document = nlohmann::json::parse(json);
    std::vector<ItemRecord> items;
    items.reserve(document.size());
    for (const auto& item : document)
        items.push_back(ItemFrom(item));
    return items;
}

// The limit: simdjson's On-Demand API alone, every value visited, numbers as their raw text, strings
// unescaped into the parser's own reused buffer. Returns how many values it saw, so none of it is skipped.
namespace od = simdjson::ondemand;

template <class T>
T Get(simdjson::simdjson_result<T>&& result) {
    T value;
    if (auto error = std::move(result).get(value)) {
        std::fprintf(stderr, "simdjson walk: %s\n", simdjson::error_message(error));
        std::exit(1);
    }
    return value;
}

std::size_t Walk(od::value value) {
    switch (Get(value.type())) {
    case od::json_type::object: {
        std::size_t count = 1;
        for (auto entry : Get(value.get_object())) {
            od::field member = Get(std::move(entry));
            count += Get(member.unescaped_key()).empty() ? 1 : 0;
            count += Walk(member.value());
        }
        return count;
    }
    case od::json_type::array: {
        std::size_t count = 1;
        for (auto element : Get(value.get_array()))
            count += Walk(Get(std::move(element)));
        return count;
    }
    case od::json_type::string: return Get(value.get_string()).empty() ? 2 : 1;
    case od::json_type::number: return value.raw_json_token().empty() ? 2 : 1;
    case od::json_type::boolean: return Get(value.get_bool()) ? 1 : 2;
    case od::json_type::null: return Get(value.is_null()) ? 1 : 2;
    }
    return 0;
}

std::size_t WalkDocument(od::parser& parser, const simdjson::padded_string& json) {
    od::document document = Get(parser.iterate(json));
    std::size_t count = 1;
    for (auto element : Get(document.get_array()))
        count += Walk(Get(std::move(element)));
    return count;
}

double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of one call; what it built is dropped outside the timed stretch.
template <class Decode>
double Time(Decode decode) {
    const double start = ThreadSeconds();
    auto result = decode();
    const double seconds = ThreadSeconds() - start;
    if (result.size() == 0)
        std::fprintf(stderr, "nothing decoded\n");
    return seconds;
}

struct Count {
    std::size_t Value;
    std::size_t size() const { return Value; }
};
} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    const std::string json = MakeDocument();
    const simdjson::padded_string padded(json);
    od::parser walker;

    // Both decoders must see the same records before their speed means anything.
    auto ours = Platform::Json::ReadList<ItemRecord>(json);
    auto peer = DecodeWithPeer(json);
    bool same = ours.size() == peer.size() && ours.size() == ItemCount;
    for (std::size_t i = 0; same && i < ours.size(); i += 997) {
        same = ours[i].DisplayText() == peer[i].DisplayText() && ours[i].CreatedAt == peer[i].CreatedAt &&
               (*(*ours[i].Entries)[2].Lines)[1].Value == (*(*peer[i].Entries)[2].Lines)[1].Value;
    }
    if (!same) {
        std::fprintf(stderr, "the two decoders disagree\n");
        return 1;
    }
    ours = {};
    peer = {};

    enum Side { Ours, Limit, Peer };
    const auto seconds = Bench::Interleave(3, rounds, [&](int side) {
        switch (side) {
        case Ours: return Time([&] { return Platform::Json::ReadList<ItemRecord>(json); });
        case Limit: return Time([&] { return Count{WalkDocument(walker, padded)}; });
        default: return Time([&] { return DecodeWithPeer(json); });
        }
    });
    auto rates = [&](Side side) {
        std::vector<double> result;
        for (double s : seconds[side])
            result.push_back(static_cast<double>(json.size()) / s / 1e6);
        return Bench::SpreadOf(result);
    };

    std::printf("json_decode: %d ItemRecords x 3 entries x 3 lines, %.2f MB of JSON, %d rounds interleaved\n",
                ItemCount, static_cast<double>(json.size()) / 1e6, rounds);
    std::printf("  MB per CPU second, median (min-max):\n");
    std::printf("  field tables (ours):                 %s\n", Bench::Describe(rates(Ours), 1).c_str());
    std::printf("  simdjson On-Demand walk (the limit): %s\n", Bench::Describe(rates(Limit), 1).c_str());
    std::printf("  nlohmann::json (peer):               %s\n", Bench::Describe(rates(Peer), 1).c_str());
    std::printf("  speed ratios per round, median (min-max):\n");
    // A speed ratio is the inverse time ratio: the other side's seconds over ours.
    bool met = Bench::PrintRatio("ours / nlohmann::json:       ", Bench::RatioSpread(seconds[Peer], seconds[Ours]),
                                 {Bench::Target::Bound::AtLeast, TargetOverPeer}, 2);
    met = Bench::PrintRatio("ours / simdjson walk:        ", Bench::RatioSpread(seconds[Limit], seconds[Ours]),
                            {Bench::Target::Bound::AtLeast, TargetOfWalk}, 3) && met;
    std::printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    return 0;
}
