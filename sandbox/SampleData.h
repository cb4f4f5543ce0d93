#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Sandbox {

// The JSON sample files of a data folder, read once at start:
//   items.json       array of items, each with its entries and their lines
//   quantities.json  array of quantity records
//   periods.json     array of period requests (submitted requests are appended while the server runs, each as
//                    the JSON text it was stored as, so that its decimals keep every digit and their scale)
//   records.json     object: list number ("1", "2") -> array of record entries
//   codes.json       object: code -> code lookup result (found and not-found results)
class SampleData {
public:
    // Throws std::runtime_error naming the file and the cause when a file is missing or not the expected JSON.
    explicit SampleData(const std::filesystem::path& folder);
    ~SampleData();

    // Replaces the items with `count` generated ones: the sample items again and again, each copy with an id,
    // a number and entry ids of its own (item k has id k + 1), so that a long list behaves as a real one.
    void GenerateItems(int count);

    [[nodiscard]] std::string Items() const;
    [[nodiscard]] std::optional<std::string> Item(int id) const;
    [[nodiscard]] bool HasItem(int id) const;
    [[nodiscard]] bool HasEntry(int id) const;
    [[nodiscard]] std::string Quantities() const;
    [[nodiscard]] std::string Periods() const;
    // The period's JSON object text, listed after the others unchanged.
    void AddPeriod(std::string periodJson);
    [[nodiscard]] std::optional<std::string> Records(std::string_view number) const;
    [[nodiscard]] bool HasRecord(int id) const;
    [[nodiscard]] std::optional<std::string> CodeResult(std::string_view code) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

private:
    struct Documents;
    mutable std::mutex mutex_;
    std::unique_ptr<Documents> documents_;
};

} // namespace Sandbox
