#pragma once
// What the host allows its peers, beyond the socket engine's own limits.

namespace Quillworks {

struct NetLimits {
    // A remote player whose pings go unanswered this long is dropped.
    int pingTimeoutMs = 10000;
    // After a refused join, further join requests from the same machine are
    // refused unheard for this long, doubling with every refusal in a row up
    // to the maximum.
    int refusalDelayMs = 1000;
    int maxRefusalDelayMs = 30000;
    // Groups one remote player may have made on the host.
    int maxGroupsPerPlayer = 32;
};

} // namespace Quillworks
