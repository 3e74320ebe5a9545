// The address this machine would send to a destination from, as its routing
// table says: the one place that asks (the join's own node, the host's
// default-route address). A UDP socket connected for a moment asks the
// table and sends nothing.
#pragma once

#include <cstdint>

// Network order in and out; 0 when the table has no route there.
std::uint32_t SourceAddressFor(std::uint32_t destination);
