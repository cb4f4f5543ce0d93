/*
 * Supplies the JSON field table of CargomindRecord08, an identifier with two texts.
 */
#include "contracts/cargomind/CargomindRecord08.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord08>) {
    using namespace Platform::Json;
    // Static because the function returns a reference; a table with automatic storage would be
    // gone once the call ended.
    static const FieldTable table("CargomindRecord08", Tag<CargomindRecord08>{},
                                  {
                                      Member<&CargomindRecord08::Id>("Id"),
                                      Member<&CargomindRecord08::Text02>("Text02"),
                                      Member<&CargomindRecord08::Text03>("Text03"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
