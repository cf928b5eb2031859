#pragma once
// The save, load, save again check of the framework suites.
#include <string>

#include <gtest/gtest.h>

#include "core/Core_MemoryFile.h"

namespace FrameworkTest {

// Saves `object`, loads the bytes into `copy` and saves that again: the load
// must go through and both saves must match. `saved`, when given, receives
// the first save's bytes.
template <class T>
::testing::AssertionResult SavesAgainTheSame(T& object, T& copy, std::string* saved = nullptr)
{
    Core::MemoryFile first;
    object.Save(&first);
    const std::string a(reinterpret_cast<const char*>(first.GetBuffer().GetData()), first.GetBuffer().GetSize());
    if (saved)
        *saved = a;
    Core::MemoryFile in(first.GetBuffer().GetData(), first.GetBuffer().GetSize());
    copy.Load(&in);
    if (in.Failed())
        return ::testing::AssertionFailure() << "the load failed";
    Core::MemoryFile second;
    copy.Save(&second);
    const std::string b(reinterpret_cast<const char*>(second.GetBuffer().GetData()), second.GetBuffer().GetSize());
    if (a != b)
        return ::testing::AssertionFailure() << "the second save differs";
    return ::testing::AssertionSuccess();
}

} // namespace FrameworkTest
