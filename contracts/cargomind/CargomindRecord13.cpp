/*
 * Supplies the JSON field table of CargomindRecord13, two optional texts and an integer.
 */
#include "contracts/cargomind/CargomindRecord13.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord13>) {
    using namespace Platform::Json;
    // The first argument names the record and the tag fixes its type; both must change together if
    // this block is copied.
    static const FieldTable table("CargomindRecord13", Tag<CargomindRecord13>{},
                                  {
                                      Member<&CargomindRecord13::Text01>("Text01"),
                                      Member<&CargomindRecord13::Text02>("Text02"),
                                      Member<&CargomindRecord13::Number03>("Number03"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
