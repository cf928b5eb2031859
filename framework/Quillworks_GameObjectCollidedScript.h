#pragma once

struct luaL_Reg;

namespace Quillworks {

// The game object's script methods that hand a script one record of its
// collision results as a table: "GetCollidedSpriteData" (index, geometric),
// "GetCollidedCircleData", "GetCollidedLineSegmentData" and
// "GetCollidedTileMapData" (index). Offered by "GameObject" and "Sprite";
// ends in {null, null}.
const luaL_Reg* GetCollidedDataScriptMethods();

} // namespace Quillworks
