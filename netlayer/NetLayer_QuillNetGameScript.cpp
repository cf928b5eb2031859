// Sessions as the game's script methods see them: a script holds its own
// copy of a listed advertisement (a "QuillBroadcast" object) and joins the
// host it names.
#include "netlayer/NetLayer_QuillNet.h"

#include "math/Math_ScriptBridge.h"

#include <lua.hpp>

namespace Quillworks {

bool QuillNet::PushOnlineSession(lua_State* state, int index)
{
    QuillBroadcast session;
    if (!GetOnlineSession(index, session))
        return false;
    session.PushToScript(state);
    return true;
}

bool QuillNet::JoinScriptSession(const Core::String& playerName, lua_State* state, int index,
                                 const Core::String& password)
{
    const QuillBroadcast* session = static_cast<QuillBroadcast*>(Math::UserdataPointerAt(state, index, "QuillBroadcast"));
    return session && JoinNetworkGame(playerName, *session, password);
}

} // namespace Quillworks
