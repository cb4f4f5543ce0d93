/*
 * Supplies the JSON field table of CargomindRecord17, which consists of three optional texts.
 */
#include "contracts/cargomind/CargomindRecord17.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord17>) {
    using namespace Platform::Json;
    // Member and name are paired within each entry, so the pairing does not rest on the order of
    // the lines.
    static const FieldTable table("CargomindRecord17", Tag<CargomindRecord17>{},
                                  {
                                      Member<&CargomindRecord17::FirstText>("FirstText"),
                                      Member<&CargomindRecord17::SecondText>("SecondText"),
                                      Member<&CargomindRecord17::ThirdText>("ThirdText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
