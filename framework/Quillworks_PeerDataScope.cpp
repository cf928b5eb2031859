/*
 * Keeps a stack of scopes linked through m_outer, with g_innermost as the top, and each destructor
 * restores the scope outside it. Report writes to stderr first, then to the top scope's sink if
 * there is one.
 */
#include "framework/Quillworks_PeerDataScope.h"

#include <cstdio>

namespace Quillworks {

namespace {

PeerDataScope* g_innermost = nullptr;

} // namespace

PeerDataScope::PeerDataScope(Sink sink, void* context) : m_sink(sink), m_context(context), m_outer(g_innermost)
{
    g_innermost = this;
}

PeerDataScope::~PeerDataScope()
{
    g_innermost = m_outer;
}

bool PeerDataScope::IsActive()
{
    return g_innermost != nullptr;
}

void PeerDataScope::Report(const char* text)
{
    std::fprintf(stderr, "Error from a peer's data: %s\n", text ? text : "");
    if (g_innermost && g_innermost->m_sink)
        g_innermost->m_sink(g_innermost->m_context, text ? text : "");
}

} // namespace Quillworks
