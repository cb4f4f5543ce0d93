/*
 * Gives the login token and the display text of the login response their JSON names.
 */
#include "contracts/cargomind/CargomindRecord16.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord16>) {
    using namespace Platform::Json;
    // The two entries differ only in member and name, so a mix-up would put the display text where
    // the token belongs.
    static const FieldTable table("CargomindRecord16", Tag<CargomindRecord16>{},
                                  {
                                      Member<&CargomindRecord16::FirstText>("FirstText"),
                                      Member<&CargomindRecord16::SecondText>("SecondText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
