/*
 * Supplies the JSON field table of CargomindRecord18, built once and returned by constant
 * reference.
 */
#include "contracts/cargomind/CargomindRecord18.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord18>) {
    using namespace Platform::Json;
    // The table has the same three names as that of CargomindRecord17, but the tag keeps the two
    // types and their tables apart.
    static const FieldTable table("CargomindRecord18", Tag<CargomindRecord18>{},
                                  {
                                      Member<&CargomindRecord18::FirstText>("FirstText"),
                                      Member<&CargomindRecord18::SecondText>("SecondText"),
                                      Member<&CargomindRecord18::ThirdText>("ThirdText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
