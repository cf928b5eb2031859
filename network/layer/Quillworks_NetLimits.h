#pragma once
// What the host allows its peers, beyond the socket engine's own limits.

namespace Quillworks {

struct NetLimits {
    // A remote player whose pings go unanswered this long is dropped.
    int pingTimeoutMs = 10000;
    // After a wrong password, join requests from the same machine are
    // refused unheard (as a wrong password) for this long. Joins refused
    // meanwhile do not prolong it, and no other refusal starts one.
    int refusalDelayMs = 1000;
    // Groups one remote player may have made on the host.
    int maxGroupsPerPlayer = 32;
};

} // namespace Quillworks
