#include "contracts/cargomind/CargomindRecord01.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord01>) {
    using namespace Platform::Json;
    static const FieldTable table("CargomindRecord01", Tag<CargomindRecord01>{},
                                  {
                                      Member<&CargomindRecord01::Id>("Id"),
                                      Member<&CargomindRecord01::Text02>("Text02"),
                                      Member<&CargomindRecord01::Text03>("Text03"),
                                      Member<&CargomindRecord01::Number04>("Number04"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
