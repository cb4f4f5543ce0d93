/*
 * Maps the result of a code lookup to its JSON names, from the found flag through the descriptive
 * values to the blocked flag. The table is one shared constant object, built when first asked for.
 */
#include "contracts/cargomind/CodeLookupResult.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<CodeLookupResult>) {
    using namespace Platform::Json;
    // Found and Key steer what happens after a lookup. A record left at its defaults has Found
    // false and Key absent, so it reads as not found, while its Quantity of 0 says nothing by
    // itself.
    static const FieldTable table("CodeLookupResult", Tag<CodeLookupResult>{},
                                  {
                                      Member<&CodeLookupResult::Found>("Found"),
                                      Member<&CodeLookupResult::Key>("Key"),
                                      Member<&CodeLookupResult::Description>("Description"),
                                      Member<&CodeLookupResult::Quantity>("Quantity"),
                                      Member<&CodeLookupResult::Weight>("Weight"),
                                      Member<&CodeLookupResult::Volume>("Volume"),
                                      Member<&CodeLookupResult::Location>("Location"),
                                      Member<&CodeLookupResult::Status>("Status"),
                                      Member<&CodeLookupResult::Reference>("Reference"),
                                      Member<&CodeLookupResult::Remark>("Remark"),
                                      Member<&CodeLookupResult::IsBlocked>("IsBlocked"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
