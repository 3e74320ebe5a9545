// The test hooks of the launch, in one place: each is as the program has it
// at start, and ResetLaunchSeams puts every one back.
#pragma once

#include <chrono>

// How long the host's server may send nothing during a match before the
// relay notes that it went quiet (launch/ipx_relay.h); tests shorten it.
inline constexpr std::chrono::milliseconds kHostQuietLimit{15000};
void SetHostQuietLimit(std::chrono::milliseconds limit);

// The quiet limit back to kHostQuietLimit.
void ResetLaunchSeams();
