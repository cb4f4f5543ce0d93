#include "contracts/cargomind/CargomindRecord05.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord05>) {
    using namespace Platform::Json;
    static const FieldTable table("CargomindRecord05", Tag<CargomindRecord05>{},
                                  {
                                      Member<&CargomindRecord05::Id>("Id"),
                                      Member<&CargomindRecord05::Number02>("Number02"),
                                      Member<&CargomindRecord05::Flag03>("Flag03"),
                                      Member<&CargomindRecord05::Amount04>("Amount04"),
                                      Member<&CargomindRecord05::Number05>("Number05"),
                                      Member<&CargomindRecord05::Amount06>("Amount06"),
                                      Member<&CargomindRecord05::Amount07>("Amount07"),
                                      Member<&CargomindRecord05::Number08>("Number08"),
                                      Member<&CargomindRecord05::Text09>("Text09"),
                                      Member<&CargomindRecord05::Text10>("Text10"),
                                      Member<&CargomindRecord05::Date11>("Date11"),
                                      Member<&CargomindRecord05::Text12>("Text12"),
                                      Member<&CargomindRecord05::Text13>("Text13"),
                                      Member<&CargomindRecord05::Text14>("Text14"),
                                      Member<&CargomindRecord05::Text15>("Text15"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
