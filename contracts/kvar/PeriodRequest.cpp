#include "contracts/kvar/PeriodRequest.h"

namespace KVAR::ApiModels {

const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<PeriodRequest>) {
    using namespace Platform::Json;
    static const FieldTable table("PeriodRequest", Tag<PeriodRequest>{},
                                  {
                                      Member<&PeriodRequest::Start>("Start"),
                                      Member<&PeriodRequest::End>("End"),
                                      Member<&PeriodRequest::IsRange>("IsRange"),
                                      Member<&PeriodRequest::Text>("Text"),
                                      Member<&PeriodRequest::Amount>("Amount"),
                                      Member<&PeriodRequest::StateFlag>("StateFlag"),
                                  });
    return table;
}

} // namespace KVAR::ApiModels
