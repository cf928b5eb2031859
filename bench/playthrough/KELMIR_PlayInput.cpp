/*
 * Keeps the keys, three mouse buttons and cursor that a program sets, and hands them to the engine
 * whenever the engine reads its keyboard or mouse. Keys are stored in a 256-entry table indexed by
 * the virtual-key code that the engine's key table gives each engine key. The game reads from this
 * object only after Install, and the destructor detaches it only if Install was called.
 */
#include "bench/playthrough/KELMIR_PlayInput.h"

#include "input/Input_KeyTable.h"

#include <algorithm>
#include <cstring>

PlayInput::PlayInput() : m_buttons{false, false, false}, m_x(Width / 2), m_y(Height / 2), m_installed(false)
{
    std::memset(m_keys, 0, sizeof m_keys);
}

void PlayInput::Install()
{
    Input::SetKeyboardSource(this);
    Input::SetMouseSource(this);
    m_installed = true;
}

PlayInput::~PlayInput()
{
    if (m_installed) {
        Input::SetKeyboardSource(nullptr);
        Input::SetMouseSource(nullptr);
    }
}

void PlayInput::Hold(int engineKey, bool down)
{
    const int vk = Input::KeyCodeToVirtualKey(engineKey);
    // Codes outside the 256-entry table are dropped, so such a key is never held.
    if (vk >= 0 && vk < 256)
        m_keys[vk] = down ? 1 : 0;
}

void PlayInput::PlaceCursor(int x, int y)
{
    // The cursor is clamped to the window: x = 1030 becomes 1023 and y = -5 becomes 0.
    m_x = std::min(std::max(x, 0), int(Width) - 1);
    m_y = std::min(std::max(y, 0), int(Height) - 1);
}

void PlayInput::ReleaseAll()
{
    std::memset(m_keys, 0, sizeof m_keys);
    m_buttons[0] = m_buttons[1] = m_buttons[2] = false;
}

void PlayInput::ReadKeys(unsigned char held[256])
{
    std::memcpy(held, m_keys, sizeof m_keys);
}

void PlayInput::ReadCursor(int& x, int& y)
{
    x = m_x;
    y = m_y;
}

bool PlayInput::GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height)
{
    left = 0, top = 0, width = Width, height = Height;
    return true;
}
