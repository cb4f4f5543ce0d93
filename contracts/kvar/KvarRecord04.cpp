/*
 * Maps an entry of an item to its JSON names. ItemRecord holds these entries in a vector, and each
 * entry in turn holds a vector of KvarRecord05, so this table describes the middle level of a
 * three-level structure.
 */
#include "contracts/kvar/KvarRecord04.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<KvarRecord04>) {
    using namespace Platform::Json;
    // HideAction here belongs to one entry, while HideActions on ItemRecord covers the cards of
    // all its entries; the names differ by one letter. Lines is an optional vector, so an absent
    // list and an empty one are different states, and readers must check before they iterate.
    static const FieldTable table("KvarRecord04", Tag<KvarRecord04>{},
                                  {
                                      Member<&KvarRecord04::Id>("Id"),
                                      Member<&KvarRecord04::Status>("Status"),
                                      Member<&KvarRecord04::Date>("Date"),
                                      Member<&KvarRecord04::Reference>("Reference"),
                                      Member<&KvarRecord04::Name>("Name"),
                                      Member<&KvarRecord04::Category>("Category"),
                                      Member<&KvarRecord04::Description>("Description"),
                                      Member<&KvarRecord04::Location>("Location"),
                                      Member<&KvarRecord04::Address>("Address"),
                                      Member<&KvarRecord04::Contact>("Contact"),
                                      Member<&KvarRecord04::Phone>("Phone"),
                                      Member<&KvarRecord04::Unit>("Unit"),
                                      Member<&KvarRecord04::Note>("Note"),
                                      Member<&KvarRecord04::Remark>("Remark"),
                                      Member<&KvarRecord04::HideAction>("HideAction"),
                                      Member<&KvarRecord04::Lines>("Lines"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
