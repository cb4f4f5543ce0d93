/*
 * Builds the name-to-member table for CargomindRecord07 once and hands out the same instance on
 * each call.
 */
#include "contracts/cargomind/CargomindRecord07.h"

namespace Cargomind::ApiModels {

// Overload chosen by the tag's type alone; the argument's value is never used.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord07>) {
    using namespace Platform::Json;
    // Names are separate string literals, so renaming a member leaves its JSON name unchanged.
    static const FieldTable table("CargomindRecord07", Tag<CargomindRecord07>{},
                                  {
                                      Member<&CargomindRecord07::Id>("Id"),
                                      Member<&CargomindRecord07::Amount02>("Amount02"),
                                      Member<&CargomindRecord07::Amount03>("Amount03"),
                                      Member<&CargomindRecord07::Amount04>("Amount04"),
                                      Member<&CargomindRecord07::Number05>("Number05"),
                                      Member<&CargomindRecord07::Text06>("Text06"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
