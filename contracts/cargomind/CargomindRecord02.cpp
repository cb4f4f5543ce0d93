#include "contracts/cargomind/CargomindRecord02.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord02>) {
    using namespace Platform::Json;
    static const FieldTable table("CargomindRecord02", Tag<CargomindRecord02>{},
                                  {
                                      Member<&CargomindRecord02::Id>("Id"),
                                      Member<&CargomindRecord02::Text02>("Text02"),
                                      Member<&CargomindRecord02::Number03>("Number03"),
                                      Member<&CargomindRecord02::Date04>("Date04"),
                                      Member<&CargomindRecord02::Number05>("Number05"),
                                      Member<&CargomindRecord02::Number06>("Number06"),
                                      Member<&CargomindRecord02::Number07>("Number07"),
                                      Member<&CargomindRecord02::Amount08>("Amount08"),
                                      Member<&CargomindRecord02::Amount09>("Amount09"),
                                      Member<&CargomindRecord02::Text10>("Text10"),
                                      Member<&CargomindRecord02::Amount11>("Amount11"),
                                      Member<&CargomindRecord02::Number12>("Number12"),
                                      Member<&CargomindRecord02::Flag13>("Flag13"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
