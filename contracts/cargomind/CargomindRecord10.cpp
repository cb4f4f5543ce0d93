/*
 * Gives the two texts of the login request their JSON names through one shared table.
 */
#include "contracts/cargomind/CargomindRecord10.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord10>) {
    using namespace Platform::Json;
    // Both members have the same type, so swapping the two names would compile and exchange user
    // name and password.
    static const FieldTable table("CargomindRecord10", Tag<CargomindRecord10>{},
                                  {
                                      Member<&CargomindRecord10::FirstText>("FirstText"),
                                      Member<&CargomindRecord10::SecondText>("SecondText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
