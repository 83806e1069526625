// What a configuration tests, one line per region, so that an engineer sees a
// misread file before production: the valid channels, the display area, the
// visible area and the key area with the channels inside the valid range, the
// number of nodes judged and the limits.
#pragma once

#include <string>
#include <vector>

#include "engine/node_judgement.h"
#include "engine/test_parameters.h"

namespace vn {

// "channels: X 0-31, Y 0-51", "display: ...",
// "VA: X 0-15, Y 0-51 (832 nodes), limits 19000..28000",
// "KEY: X 20,22, Y 40-43 (8 nodes), limits 19000..28000".
std::vector<std::string> DescribeTestedRegions(const TestParameters& parameters);

// The nodes inside the valid channels that the configuration puts in `area`.
std::size_t CountNodesIn(const TestParameters& parameters, NodeArea area);

// "0-15,20,22": the set cells below `count`, runs joined; "none" when empty.
std::string ChannelRanges(const ChannelFlags& flags, std::size_t count);

}  // namespace vn
