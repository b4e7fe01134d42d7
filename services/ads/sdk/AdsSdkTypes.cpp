/*
 * Gives the printable name of an impression's value precision; Unknown and values outside the enum
 * both end at the final return.
 */
#include "services/ads/sdk/AdsSdkTypes.hpp"

namespace sqg::ads {

const char* PrecisionName(AdValuePrecision precision) {
  switch (precision) {
    case AdValuePrecision::Estimated:
      return "Estimated";
    case AdValuePrecision::PublisherProvided:
      return "PublisherProvided";
    case AdValuePrecision::Precise:
      return "Precise";
    case AdValuePrecision::Unknown:
      break;
  }
  return "Unknown";
}

}  // namespace sqg::ads
