/*
 * Adds one ad payment to the save data with its currency, precision, amount and ad kind, or drops
 * it when there is no save data.
 */
#include "services/ads/AdRevenue.hpp"

#include "framework/save/ISaveData.hpp"

namespace sqg {

void AdRevenue::Report(ISaveData* saveData, const ads::AdValue& value, const char* adType) {
  if (saveData == nullptr) return;
  saveData->AddAdRevenue(value.CurrencyCode, ads::PrecisionName(value.Precision), value.Value,
                         adType);
}

}  // namespace sqg
