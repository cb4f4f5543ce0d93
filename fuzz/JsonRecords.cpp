// Server JSON read into records: whatever arrives, reading either gives records or throws JsonException, and
// whatever the quick reader reads on its own is exactly what the full reader reads (the quick reader checks the
// text itself, so a text it accepts and the full reader refuses is a fault).

#include "contracts/cargomind/CodeLookupResult.h"
#include "contracts/cargomind/CargomindRecord01.h"
#include "contracts/kvar/ItemRecord.h"
#include "contracts/kvar/KvarRecord02.h"
#include "contracts/kvar/KvarRecord05.h"
#include "contracts/kvar/PeriodRequest.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class R>
std::string WriteAll(const std::vector<R>& list) {
    std::string written;
    for (const auto& record : list)
        written += Platform::Json::Write(record) + "\n";
    return written;
}

// What the full reader makes of the text: the record written out, or nothing when it refuses the text.
template <class R>
std::optional<std::string> FullReading(std::string_view json) {
    try {
        R record;
        Platform::Json::detail::ReadRecord(json, &record, Platform::Json::TableOf<R>());
        return Platform::Json::Write(record);
    } catch (const Platform::Json::JsonException&) {
        return std::nullopt;
    }
}

template <class R>
std::optional<std::string> FullListReading(std::string_view json) {
    try {
        std::vector<R> list;
        Platform::Json::detail::ReadRecordList(json, &list, Platform::Json::TableOf<R>(),
                                               &Platform::Json::detail::AppendTo<R>,
                                               &Platform::Json::detail::ReserveIn<R>);
        return WriteAll(list);
    } catch (const Platform::Json::JsonException&) {
        return std::nullopt;
    }
}

template <class R>
void CompareReaders(std::string_view json) {
    R record;
    if (Platform::Json::detail::QuickReadRecord(json, &record, Platform::Json::TableOf<R>()) &&
        FullReading<R>(json) != Platform::Json::Write(record))
        std::abort();
}

template <class R>
void CompareListReaders(std::string_view json) {
    std::vector<R> list;
    if (!Platform::Json::detail::QuickReadRecordList(json, &list, Platform::Json::TableOf<R>(),
                                                     &Platform::Json::detail::AppendTo<R>,
                                                     &Platform::Json::detail::ReserveIn<R>))
        return;
    if (FullListReading<R>(json) != WriteAll(list))
        std::abort();
}

template <class R>
void ReadRecord(std::string_view json) {
    CompareReaders<R>(json);
    try {
        const R record = Platform::Json::Read<R>(json);
        // What was read writes out and reads back.
        (void)Platform::Json::Read<R>(Platform::Json::Write(record));
    } catch (const Platform::Json::JsonException&) {
    }
}

template <class R>
void ReadList(std::string_view json) {
    CompareListReaders<R>(json);
    try {
        (void)Platform::Json::ReadList<R>(json);
    } catch (const Platform::Json::JsonException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    using namespace KVAR::ApiModels;
    using namespace Cargomind::ApiModels;
    ReadRecord<ItemRecord>(json);
    ReadRecord<KvarRecord02>(json);
    ReadRecord<PeriodRequest>(json);
    ReadRecord<CodeLookupResult>(json);
    ReadList<ItemRecord>(json);
    ReadList<KvarRecord05>(json);
    ReadList<CargomindRecord01>(json);
    try {
        (void)Platform::Json::ReadBool(json);
    } catch (const Platform::Json::JsonException&) {
    }
    return 0;
}
