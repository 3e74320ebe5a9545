// The test hooks of the launch, in one place: each is as the program has it
// at start, and ResetLaunchSeams puts every one back.
#pragma once

#include <chrono>

// How long the join waits for an IPX server to answer (launch/ipx_join.h);
// tests shorten it.
inline constexpr std::chrono::milliseconds kIpxJoinPatience{60000};
void SetIpxJoinPatience(std::chrono::milliseconds patience);

// The join's patience back to kIpxJoinPatience.
void ResetLaunchSeams();
