#pragma once
// What the host allows its peers, beyond the socket engine's own limits.

namespace Quillworks {

struct NetLimits {
    // A remote player whose pings go unanswered this long is dropped.
    int pingTimeoutMs = 10000;
    // After a wrong password, join requests from the same machine are held
    // for this long and then answered together for what they are. Joins held
    // meanwhile do not prolong it, and no other refusal starts one. A machine
    // thus gets at most one guess per connection it holds open per wait (each
    // connection sends one join before it is admitted, and the connections
    // are bounded by the network's maxConnections); a player sharing the
    // machine with a guesser never waits more than one wait.
    int refusalDelayMs = 1000;
    // Groups one remote player may have made on the host, and the longest
    // name one may have; a group beyond either is not made.
    int maxGroupsPerPlayer = 32;
    int maxGroupNameLength = 64;
    // Bytes of one player's texts and data that the host relays and that
    // may wait in the others' send queues; a relay past it is dropped, and
    // no recipient is dropped for it.
    long long relayShareBytes = 8LL * 1024 * 1024;
};

} // namespace Quillworks
