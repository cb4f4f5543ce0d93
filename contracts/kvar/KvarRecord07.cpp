#include "contracts/kvar/KvarRecord07.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord07>) {
    using namespace Platform::Json;
    static const FieldTable table("KvarRecord07", Tag<KvarRecord07>{},
                                  {
                                      Member<&KvarRecord07::Number>("Number"),
                                      Member<&KvarRecord07::FirstValue>("FirstValue"),
                                      Member<&KvarRecord07::SecondValue>("SecondValue"),
                                      Member<&KvarRecord07::Unit>("Unit"),
                                      Member<&KvarRecord07::ThirdValue>("ThirdValue"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
