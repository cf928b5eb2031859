#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_NetworkSettings.h"

#include <list>

namespace Network {

class Quill_Session;

// Owns the sessions of the socket engine and the settings they start with.
class Quill_Network_Manager : public Core::Object {
public:
    Quill_Network_Manager() = default;
    ~Quill_Network_Manager() override;
    Quill_Network_Manager(const Quill_Network_Manager&) = delete;
    Quill_Network_Manager& operator=(const Quill_Network_Manager&) = delete;

    // False when already started.
    bool Startup();
    bool IsStarted() const { return m_started != 0; }

    // Settings handed to every session created from now on.
    void SetSettings(const NetworkSettings& settings) { m_settings = settings; }
    const NetworkSettings& GetSettings() const { return m_settings; }
    NetworkSettings& GetSettings() { return m_settings; }

    // Makes and starts a session; null when it cannot start. Event 0 reaches
    // the handler before this returns.
    Quill_Session* CreateSession(const Core::String& name, const Core::String& password,
                                 unsigned char passwordFlag, NetworkEventHandler handler, int priority,
                                 unsigned char threadedDelivery, int maxEventThreads, int idleSleepMs,
                                 int selectTimeoutMs);
    // Stops and deletes a session of this manager; false for any other
    // pointer or when the session does not stop (it is kept then).
    bool DestroySession(Quill_Session* session);
    void DestroyAllSessions();
    const std::list<Quill_Session*>& GetSessions() const { return m_sessions; }

private:
    unsigned char m_started = 0;
    std::list<Quill_Session*> m_sessions;
    NetworkSettings m_settings;
};

} // namespace Network
