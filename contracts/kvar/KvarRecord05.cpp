/*
 * Maps the innermost record, an element of an entry's Lines, to its JSON names.
 */
#include "contracts/kvar/KvarRecord05.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord05>) {
    using namespace Platform::Json;
    // One table serves every line of every entry, since it holds member descriptions and not
    // values.
    static const FieldTable table("KvarRecord05", Tag<KvarRecord05>{},
                                  {
                                      Member<&KvarRecord05::Value>("Value"),
                                      Member<&KvarRecord05::FirstText>("FirstText"),
                                      Member<&KvarRecord05::SecondText>("SecondText"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
