#pragma once

namespace Quillworks {

// Held while the network layer reads what a peer sent (a replicated
// object's creation or sync record). A script fault that the record causes
// (a script the client lacks, a script that fails) is the peer's doing:
// it goes to stderr and to the sink (the session's log), never to a box
// that stops the game. Scopes nest; the innermost sink wins.
class PeerDataScope {
public:
    typedef void (*Sink)(void* context, const char* text);

    PeerDataScope(Sink sink, void* context);
    ~PeerDataScope();
    PeerDataScope(const PeerDataScope&) = delete;
    PeerDataScope& operator=(const PeerDataScope&) = delete;

    // True inside a scope (main thread only).
    static bool IsActive();
    // Writes text to stderr and to the innermost scope's sink.
    static void Report(const char* text);

private:
    Sink m_sink;
    void* m_context;
    PeerDataScope* m_outer;
};

} // namespace Quillworks
