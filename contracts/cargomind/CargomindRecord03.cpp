#include "contracts/cargomind/CargomindRecord03.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord03>) {
    using namespace Platform::Json;
    static const FieldTable table("CargomindRecord03", Tag<CargomindRecord03>{},
                                  {
                                      Member<&CargomindRecord03::Id>("Id"),
                                      Member<&CargomindRecord03::Number02>("Number02"),
                                      Member<&CargomindRecord03::Text03>("Text03"),
                                      Member<&CargomindRecord03::Text04>("Text04"),
                                      Member<&CargomindRecord03::Text05>("Text05"),
                                      Member<&CargomindRecord03::Text06>("Text06"),
                                      Member<&CargomindRecord03::Text07>("Text07"),
                                      Member<&CargomindRecord03::Text08>("Text08"),
                                      Member<&CargomindRecord03::Text09>("Text09"),
                                      Member<&CargomindRecord03::Amount10>("Amount10"),
                                      Member<&CargomindRecord03::Amount11>("Amount11"),
                                      Member<&CargomindRecord03::Number12>("Number12"),
                                      Member<&CargomindRecord03::Number13>("Number13"),
                                      Member<&CargomindRecord03::Number14>("Number14"),
                                      Member<&CargomindRecord03::Text15>("Text15"),
                                      Member<&CargomindRecord03::Text16>("Text16"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
