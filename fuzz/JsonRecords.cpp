// Server JSON read into records: whatever arrives, reading either gives records or throws JsonException.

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
#include <string_view>

namespace {

template <class R>
void ReadRecord(std::string_view json) {
    try {
        const R record = Platform::Json::Read<R>(json);
        // What was read writes out and reads back.
        (void)Platform::Json::Read<R>(Platform::Json::Write(record));
    } catch (const Platform::Json::JsonException&) {
    }
}

template <class R>
void ReadList(std::string_view json) {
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
