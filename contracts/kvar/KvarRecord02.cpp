/*
 * Gives the login token and display text of this login response their JSON names.
 */
#include "contracts/kvar/KvarRecord02.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord02>) {
    using namespace Platform::Json;
    // Either text may be absent, so code that uses the token has to check for it first.
    static const FieldTable table("KvarRecord02", Tag<KvarRecord02>{},
                                  {
                                      Member<&KvarRecord02::FirstText>("FirstText"),
                                      Member<&KvarRecord02::SecondText>("SecondText"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
