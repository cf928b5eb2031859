/*
 * Supplies defaults for a factory's optional hooks: both notifications do nothing and every name
 * lookup fails.
 */
#include "framework/Quillworks_LevelFactory.h"

namespace Quillworks {

void LevelFactory::OnLevelCreated(int argument)
{
    (void)argument;
}

void LevelFactory::OnLevelChange() {}

bool LevelFactory::GetLevelIndex(const Core::String& name, unsigned int& index)
{
    (void)name;
    (void)index;
    return false;
}

} // namespace Quillworks
