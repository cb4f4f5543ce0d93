/*
 * Supplies the JSON field table of CargomindRecord11, two decimal amounts followed by two
 * integers.
 */
#include "contracts/cargomind/CargomindRecord11.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord11>) {
    using namespace Platform::Json;
    // The table describes the type, not a particular record, which is why one constant instance
    // can serve every caller.
    static const FieldTable table("CargomindRecord11", Tag<CargomindRecord11>{},
                                  {
                                      Member<&CargomindRecord11::Amount01>("Amount01"),
                                      Member<&CargomindRecord11::Amount02>("Amount02"),
                                      Member<&CargomindRecord11::Number03>("Number03"),
                                      Member<&CargomindRecord11::Number04>("Number04"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
