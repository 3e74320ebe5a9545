// The test hooks of the network, in one place: each is as the program has it
// at start, and ResetNetSeams puts every one back.
#pragma once

#include <chrono>

// How long the host's server may send nothing during a match before the
// relay notes that it went quiet (net/ipx_relay.h); tests shorten it.
inline constexpr std::chrono::milliseconds kHostQuietLimit{15000};
void SetHostQuietLimit(std::chrono::milliseconds limit);

// The quiet limit back to kHostQuietLimit.
void ResetNetSeams();
