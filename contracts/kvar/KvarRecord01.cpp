/*
 * Gives the user name and password of this login request their JSON names.
 */
#include "contracts/kvar/KvarRecord01.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord01>) {
    using namespace Platform::Json;
    // Absent and empty texts are distinct states of these members, and the table refers to the
    // optionals themselves.
    static const FieldTable table("KvarRecord01", Tag<KvarRecord01>{},
                                  {
                                      Member<&KvarRecord01::FirstText>("FirstText"),
                                      Member<&KvarRecord01::SecondText>("SecondText"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
