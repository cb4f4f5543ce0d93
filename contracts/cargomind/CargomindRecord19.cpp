/*
 * Supplies the JSON field table of CargomindRecord19 from a single lazily built instance.
 */
#include "contracts/cargomind/CargomindRecord19.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord19>) {
    using namespace Platform::Json;
    // Each record type has its own static table, so a change to these entries does not affect
    // other records that use the same names.
    static const FieldTable table("CargomindRecord19", Tag<CargomindRecord19>{},
                                  {
                                      Member<&CargomindRecord19::FirstText>("FirstText"),
                                      Member<&CargomindRecord19::SecondText>("SecondText"),
                                      Member<&CargomindRecord19::ThirdText>("ThirdText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
