/*
 * Supplies the JSON field table of CargomindRecord09, created on first use and then reused.
 */
#include "contracts/cargomind/CargomindRecord09.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord09>) {
    using namespace Platform::Json;
    // Each entry takes a pointer to member as a template argument, so a removed or misspelt member
    // stops the build, while a misspelt name in quotes still compiles.
    static const FieldTable table("CargomindRecord09", Tag<CargomindRecord09>{},
                                  {
                                      Member<&CargomindRecord09::Id>("Id"),
                                      Member<&CargomindRecord09::Amount02>("Amount02"),
                                      Member<&CargomindRecord09::Amount03>("Amount03"),
                                      Member<&CargomindRecord09::Number04>("Number04"),
                                      Member<&CargomindRecord09::Number05>("Number05"),
                                      Member<&CargomindRecord09::Text06>("Text06"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
