// Decodes a JSON array of 10,000 ItemRecords (3 entries of 3 lines each) into records, through our field
// tables (simdjson On-Demand) and through nlohmann::json (parse to a DOM, then convert), and prints the
// throughput of both and their ratio. The target is at least 5 times the peer.

#include "contracts/kvar/ItemRecord.h"
#include "platform/core/Culture.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace KVAR::ApiModels;

namespace {

constexpr int ItemCount = 10'000;
constexpr int Repetitions = 7;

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

// Best of several runs, in MB/s (10^6 bytes).
double Throughput(const std::string& json, const std::function<std::size_t()>& decode, std::size_t& count) {
    double best = 1e300;
    for (int run = 0; run < Repetitions; ++run) {
        auto start = std::chrono::steady_clock::now();
        count = decode();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return static_cast<double>(json.size()) / best / 1e6;
}

} // namespace

int main() {
    const std::string json = MakeDocument();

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

    std::size_t count = 0;
    double oursRate = Throughput(json, [&] { return Platform::Json::ReadList<ItemRecord>(json).size(); }, count);
    double peerRate = Throughput(json, [&] { return DecodeWithPeer(json).size(); }, count);
    std::printf("json_decode: %d ItemRecords x 3 entries x 3 lines, %.2f MB of JSON, best of %d runs\n", ItemCount,
                static_cast<double>(json.size()) / 1e6, Repetitions);
    std::printf("  field tables (simdjson On-Demand): %8.1f MB/s\n", oursRate);
    std::printf("  nlohmann::json (peer):             %8.1f MB/s\n", peerRate);
    std::printf("  ratio: %.2fx (target: at least 5x)\n", oursRate / peerRate);
    return 0;
}
