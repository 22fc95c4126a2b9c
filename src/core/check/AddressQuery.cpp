/*
 * Builds an address where-used query from a tag's address block, joining its area name and address
 * text.
 */
#include "check/AddressQuery.h"

#include "tags/CTagAddress.h"

namespace orx {

UsageQuery AddressQueryOf(const CTagAddress& address) {
  UsageQuery query;
  query.kind = UsageQuery::kAddress;
  query.channel = address.Channel();
  query.station = address.Station();
  query.text = address.AreaName() + address.AddressText();
  return query;
}

}  // namespace orx
