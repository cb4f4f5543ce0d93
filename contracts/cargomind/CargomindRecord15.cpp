/*
 * Supplies the JSON field table of CargomindRecord15, an identifier with one optional text.
 */
#include "contracts/cargomind/CargomindRecord15.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord15>) {
    using namespace Platform::Json;
    // Later calls skip this initialiser and go straight to the return.
    static const FieldTable table("CargomindRecord15", Tag<CargomindRecord15>{},
                                  {
                                      Member<&CargomindRecord15::Id>("Id"),
                                      Member<&CargomindRecord15::Text02>("Text02"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
