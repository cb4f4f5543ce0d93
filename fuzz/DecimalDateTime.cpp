// Decimal and date-time text: parsing never fails other than by its result, and what parses prints and
// parses back to the same value.

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using Platform::Culture;
using Platform::DateTime;
using Platform::Decimal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Decimal number;
    if (Decimal::TryParse(text, number)) {
        Decimal again;
        if (!Decimal::TryParse(number.ToString(Culture::Invariant()), again) || !(again == number))
            std::abort();
    }
    static const Culture german = *Culture::FromName("de-DE");
    for (const Culture* culture : {&Culture::Invariant(), &german}) {
        if (Decimal::TryParse(text, *culture, number)) {
            Decimal again;
            if (!Decimal::TryParse(number.ToString(*culture), *culture, again) || !(again == number))
                std::abort();
        }
    }

    DateTime moment;
    if (DateTime::TryParseIso8601(text, moment)) {
        DateTime again;
        if (!DateTime::TryParseIso8601(moment.ToIso8601(), again) || again != moment)
            std::abort();
    }
    return 0;
}
