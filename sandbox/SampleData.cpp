#include "sandbox/SampleData.h"

#include "sandbox/ContractNames.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <stdexcept>
#include <vector>

namespace Sandbox {
namespace {

using nlohmann::json;

json ReadFile(const std::filesystem::path& path, json::value_t expected) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open sample file " + path.string());
    json document;
    try {
        document = json::parse(in);
    } catch (const json::exception& error) {
        throw std::runtime_error("bad JSON in sample file " + path.string() + ": " + error.what());
    }
    if (document.type() != expected)
        throw std::runtime_error("sample file " + path.string() + " holds a " + document.type_name() +
                                 " where an " + (expected == json::value_t::array ? "array" : "object") +
                                 " belongs");
    return document;
}

bool HasId(const json& list, int id) {
    for (const auto& element : list) {
        const auto found = element.find(ContractNames::Id);
        if (found != element.end() && found->is_number_integer() && found->get<int>() == id)
            return true;
    }
    return false;
}

} // namespace

struct SampleData::Documents {
    json items, quantities, periods, records, codes;
    // Not parsed into `periods`: nlohmann keeps a decimal as a double, which drops its scale and, near the
    // largest decimal, rounds it to a number that no longer fits one.
    std::vector<std::string> addedPeriods;
};

SampleData::SampleData(const std::filesystem::path& folder) : documents_(std::make_unique<Documents>()) {
    documents_->items = ReadFile(folder / "items.json", json::value_t::array);
    documents_->quantities = ReadFile(folder / "quantities.json", json::value_t::array);
    documents_->periods = ReadFile(folder / "periods.json", json::value_t::array);
    documents_->records = ReadFile(folder / "records.json", json::value_t::object);
    documents_->codes = ReadFile(folder / "codes.json", json::value_t::object);
}

SampleData::~SampleData() = default;

void SampleData::GenerateItems(int count) {
    if (count < 0)
        throw std::invalid_argument("a negative number of items");
    std::lock_guard lock(mutex_);
    const json samples = documents_->items;
    if (samples.empty() && count > 0)
        throw std::runtime_error("there are no sample items to generate items from");
    json generated = json::array();
    for (int k = 0; k < count; ++k) {
        json item = samples[static_cast<std::size_t>(k) % samples.size()];
        const int id = k + 1;
        item[ContractNames::Id] = id;
        item[ContractNames::Number] = "G-" + std::to_string(id);
        if (auto entries = item.find(ContractNames::Entries); entries != item.end() && entries->is_array()) {
            int index = 0;
            for (auto& entry : *entries)
                entry[ContractNames::Id] = id * 100 + index++;
        }
        generated.push_back(std::move(item));
    }
    documents_->items = std::move(generated);
}

std::string SampleData::Items() const {
    std::lock_guard lock(mutex_);
    return documents_->items.dump();
}

std::optional<std::string> SampleData::Item(int id) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : documents_->items) {
        const auto found = item.find(ContractNames::Id);
        if (found != item.end() && found->is_number_integer() && found->get<int>() == id)
            return item.dump();
    }
    return std::nullopt;
}

bool SampleData::HasItem(int id) const {
    std::lock_guard lock(mutex_);
    return HasId(documents_->items, id);
}

bool SampleData::HasEntry(int id) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : documents_->items) {
        const auto entries = item.find(ContractNames::Entries);
        if (entries != item.end() && entries->is_array() && HasId(*entries, id))
            return true;
    }
    return false;
}

std::string SampleData::Quantities() const {
    std::lock_guard lock(mutex_);
    return documents_->quantities.dump();
}

std::string SampleData::Periods() const {
    std::lock_guard lock(mutex_);
    std::string list = "[";
    auto append = [&list](const std::string& element) {
        if (list.size() > 1)
            list += ',';
        list += element;
    };
    for (const auto& period : documents_->periods)
        append(period.dump());
    for (const auto& period : documents_->addedPeriods)
        append(period);
    return list + "]";
}

void SampleData::AddPeriod(std::string periodJson) {
    std::lock_guard lock(mutex_);
    documents_->addedPeriods.push_back(std::move(periodJson));
}

std::optional<std::string> SampleData::Records(std::string_view number) const {
    std::lock_guard lock(mutex_);
    const auto found = documents_->records.find(number);
    if (found == documents_->records.end())
        return std::nullopt;
    return found->dump();
}

bool SampleData::HasRecord(int id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [number, list] : documents_->records.items()) {
        if (list.is_array() && HasId(list, id))
            return true;
    }
    return false;
}

std::optional<std::string> SampleData::CodeResult(std::string_view code) const {
    std::lock_guard lock(mutex_);
    const auto found = documents_->codes.find(code);
    if (found == documents_->codes.end())
        return std::nullopt;
    return found->dump();
}

bool SampleData::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    for (const auto& [code, result] : documents_->codes.items()) {
        const auto found = result.find(ContractNames::Key);
        if (found != result.end() && found->is_string() && found->get<std::string>() == key)
            return true;
    }
    return false;
}

} // namespace Sandbox
