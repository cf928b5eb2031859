/*
 * Turns the per-file row tables into collision actors. Spec finds an index's row through Group,
 * which dispatches to one of nine table functions. Build then allocates an actor with one
 * animation per row entry and one frame per counted frame. BuildAll fills a vector in index order,
 * and Release frees an actor's contents before the actor itself.
 */
#include "game/content/KELMIR_CollisionActors.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionFrame.h"
#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {

const ActorSpec* Group(int group, int& count)
{
    using GroupFn = const ActorSpec* (*)(int&);
    static const GroupFn groups[] = {Group0, Group1, Group2, Group3, Group4,
                                     Group5, Group6, Group7, Group8};
    // Zeroed first, so a caller sees 0 rows whenever null comes back.
    count = 0;
    if (group < 0 || group >= int(sizeof(groups) / sizeof(groups[0])))
        return nullptr;
    return groups[group](count);
}

const ActorSpec* Spec(int index)
{
    if (index < 0 || index >= Count)
        return nullptr;
    int count = 0;
    // Rows are found by position: index 53 gives group 5, slot 3, and the row there must carry 53,
    // so a misplaced row yields null.
    const ActorSpec* rows = Group(index / 10, count);
    const int at = index % 10;
    if (!rows || at >= count || rows[at].index != index)
        return nullptr;
    return &rows[at];
}

Collision2D::CollisionActor* Build(int index)
{
    const ActorSpec* spec = Spec(index);
    if (!spec)
        return nullptr;
    Collision2D::CollisionActor* actor = new (__FILE__, __LINE__) Collision2D::CollisionActor();
    for (int a = 0; a < spec->animationCount; ++a) {
        const AnimationSpec& anim = spec->animations[a];
        Collision2D::CollisionAnimation* animation =
            new (__FILE__, __LINE__) Collision2D::CollisionAnimation();
        for (int f = 0; f < anim.frames; ++f) {
            Collision2D::CollisionFrame* frame = new (__FILE__, __LINE__) Collision2D::CollisionFrame();
            // A KELMIR_BOX of half-size 5 by 5 arrives here as top 5, left -5, right 5, bottom -5.
            frame->SetBoundingRectangle(
                Collision2D::QuillRect(anim.top, anim.left, anim.right, anim.bottom), true);
            if (anim.hasCircle)
                frame->AddCircle(Math::Point2D(anim.cx, anim.cy), anim.radius, 0, true);
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
    }
    return actor;
}

void BuildAll(std::vector<Collision2D::CollisionActor*>& out)
{
    out.clear();
    out.reserve(Count);
    for (int i = 0; i < Count; ++i)
        out.push_back(Build(i));
}

void Release(Collision2D::CollisionActor* actor)
{
    if (!actor)
        return;
    actor->DeleteContents();
    delete actor;
}

} // namespace CollisionActors
