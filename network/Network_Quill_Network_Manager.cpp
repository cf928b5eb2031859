/*
 * Keeps a list of the sessions it creates, hands each new one a copy of the current settings
 * before starting it, and stops and deletes them on request or when the manager is destroyed. A
 * session that fails to start is deleted at once and never enters the list.
 */
#include "network/Network_Quill_Network_Manager.h"

#include "network/Network_Quill_Session.h"

#include <algorithm>

namespace Network {

Quill_Network_Manager::~Quill_Network_Manager()
{
    DestroyAllSessions();
}

bool Quill_Network_Manager::Startup()
{
    // Linux sockets need no start-up; the flag keeps the one-start rule.
    if (m_started)
        return false;
    m_started = 1;
    return true;
}

Quill_Session* Quill_Network_Manager::CreateSession(const Core::String& name, const Core::String& password,
                                                    unsigned char passwordFlag, NetworkEventHandler handler,
                                                    int priority, unsigned char threadedDelivery, int maxEventThreads,
                                                    int idleSleepMs, int selectTimeoutMs)
{
    Quill_Session* session = new Quill_Session();
    session->SetSettings(m_settings);
    if (!session->Start(name, password, passwordFlag, std::move(handler), priority, threadedDelivery,
                        maxEventThreads, idleSleepMs, selectTimeoutMs)) {
        delete session;
        return nullptr;
    }
    m_sessions.push_back(session);
    return session;
}

bool Quill_Network_Manager::DestroySession(Quill_Session* session)
{
    auto it = std::find(m_sessions.begin(), m_sessions.end(), session);
    // The lookup comes first, so a null pointer or one this manager did not create is refused
    // before Stop is ever called on it.
    if (!session || it == m_sessions.end())
        return false;
    if (!session->Stop())
        return false;
    m_sessions.erase(it);
    delete session;
    return true;
}

void Quill_Network_Manager::DestroyAllSessions()
{
    for (Quill_Session* session : m_sessions) {
        // Every session is deleted whatever Stop returns, and the list is emptied afterwards
        // rather than erased entry by entry during the loop.
        session->Stop();
        delete session;
    }
    m_sessions.clear();
}

} // namespace Network
