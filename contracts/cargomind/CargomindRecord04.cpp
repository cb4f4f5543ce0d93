#include "contracts/cargomind/CargomindRecord04.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord04>) {
    using namespace Platform::Json;
    static const FieldTable table("CargomindRecord04", Tag<CargomindRecord04>{},
                                  {
                                      Member<&CargomindRecord04::Id>("Id"),
                                      Member<&CargomindRecord04::Flag02>("Flag02"),
                                      Member<&CargomindRecord04::Number03>("Number03"),
                                      Member<&CargomindRecord04::Number04>("Number04"),
                                      Member<&CargomindRecord04::Number05>("Number05"),
                                      Member<&CargomindRecord04::Number06>("Number06"),
                                      Member<&CargomindRecord04::Number07>("Number07"),
                                      Member<&CargomindRecord04::Amount08>("Amount08"),
                                      Member<&CargomindRecord04::Amount09>("Amount09"),
                                      Member<&CargomindRecord04::Amount10>("Amount10"),
                                      Member<&CargomindRecord04::Amount11>("Amount11"),
                                      Member<&CargomindRecord04::Amount12>("Amount12"),
                                      Member<&CargomindRecord04::Text13>("Text13"),
                                      Member<&CargomindRecord04::Date14>("Date14"),
                                      Member<&CargomindRecord04::Text15>("Text15"),
                                      Member<&CargomindRecord04::Text16>("Text16"),
                                      Member<&CargomindRecord04::Text17>("Text17"),
                                      Member<&CargomindRecord04::Text18>("Text18"),
                                      Member<&CargomindRecord04::Flag19>("Flag19"),
                                      Member<&CargomindRecord04::Flag20>("Flag20"),
                                      Member<&CargomindRecord04::Flag21>("Flag21"),
                                      Member<&CargomindRecord04::Number22>("Number22"),
                                      Member<&CargomindRecord04::Text23>("Text23"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
