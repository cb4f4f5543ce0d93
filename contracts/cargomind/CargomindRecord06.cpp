/*
 * Describes CargomindRecord06 to the JSON layer as a table that pairs each of its sixteen members
 * with a text name. The table is built on the first call and shared by later ones, so callers hold
 * a reference to one object that lives until the program ends.
 */
#include "contracts/cargomind/CargomindRecord06.h"

namespace Cargomind::ApiModels {

// The tag carries no data and only selects this overload by type. Because the record is its
// template argument, argument-dependent lookup finds the function in the record's own namespace.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CargomindRecord06>) {
    using namespace Platform::Json;
    // Initialisation of a local static is thread-safe, so concurrent first calls still build one
    // table.
    static const FieldTable table("CargomindRecord06", Tag<CargomindRecord06>{},
                                  {
                                      Member<&CargomindRecord06::Id>("Id"),
                                      Member<&CargomindRecord06::Text02>("Text02"),
                                      Member<&CargomindRecord06::Date03>("Date03"),
                                      Member<&CargomindRecord06::Number04>("Number04"),
                                      Member<&CargomindRecord06::Number05>("Number05"),
                                      Member<&CargomindRecord06::Number06>("Number06"),
                                      Member<&CargomindRecord06::Number07>("Number07"),
                                      Member<&CargomindRecord06::Amount08>("Amount08"),
                                      Member<&CargomindRecord06::Amount09>("Amount09"),
                                      Member<&CargomindRecord06::Flag10>("Flag10"),
                                      Member<&CargomindRecord06::Text11>("Text11"),
                                      Member<&CargomindRecord06::Flag12>("Flag12"),
                                      Member<&CargomindRecord06::Number13>("Number13"),
                                      Member<&CargomindRecord06::Flag14>("Flag14"),
                                      Member<&CargomindRecord06::Number15>("Number15"),
                                      Member<&CargomindRecord06::Amount16>("Amount16"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
