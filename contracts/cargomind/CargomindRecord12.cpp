/*
 * Supplies the JSON field table of CargomindRecord12, a flag between two optional texts.
 */
#include "contracts/cargomind/CargomindRecord12.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord12>) {
    using namespace Platform::Json;
    // Construction waits for the first call, so the table does not depend on the initialisation
    // order of other source files.
    static const FieldTable table("CargomindRecord12", Tag<CargomindRecord12>{},
                                  {
                                      Member<&CargomindRecord12::Text01>("Text01"),
                                      Member<&CargomindRecord12::Flag02>("Flag02"),
                                      Member<&CargomindRecord12::Text03>("Text03"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
