/*
 * Maps an element of the record list to its JSON names, an identifier and three optional texts.
 */
#include "contracts/cargomind/RecordEntry.h"

namespace Cargomind::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<RecordEntry>) {
    using namespace Platform::Json;
    // Id is a plain integer starting at 0, so unlike the texts it has no absent state to show that
    // it was never filled.
    static const FieldTable table("RecordEntry", Tag<RecordEntry>{},
                                  {
                                      Member<&RecordEntry::Id>("Id"),
                                      Member<&RecordEntry::FirstText>("FirstText"),
                                      Member<&RecordEntry::SecondText>("SecondText"),
                                      Member<&RecordEntry::ThirdText>("ThirdText"),
                                  });
    return table;
}

} // namespace Cargomind::ApiModels
