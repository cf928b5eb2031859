/*
 * Runs the two passes of each frame. Update lists every usable joint and contact, evaluates each
 * body's forces, solves for constraint accelerations and integrates every body in the table.
 * PostCollisionUpdate moves the current contacts to previousContacts, lets the callback fill
 * contacts again, carries over old contacts that share a body with new ones, and builds an island
 * from the contacts and the joints that reach them. It then solves a positional pass with forces
 * zeroed and moves each constrained body by step squared times its solved acceleration. Bodies'
 * passMark and carryHead fields are shared scratch state, stamped with NextMark values so no pass
 * has to clear them first.
 */
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>

namespace Physics2D {

namespace {
// Membership marks: a fresh value per scan, so "already listed?" is one
// comparison instead of a walk over the list.
uint32_t NextMark() {
    static uint32_t mark = 0;
    // Zero is skipped when the counter wraps, so after the last value the mark goes back to 1.
    if (++mark == 0) mark = 1;
    return mark;
}

// A constraint counts only while active and while both of its bodies are set.
bool Usable(const Joint* j) { return j->IsActive() && j->GetBody1() && j->GetBody2(); }
} // namespace

void PhysicsEngine::BuildConstraintList(bool island) {
    activeConstraints.clear();
    if (!island) {
        // Without islands the list is every usable joint, in list order, followed by every usable
        // contact.
        for (const Core::Pointer<Joint>& j : joints)
            if (Usable(j.Get())) activeConstraints.push_back(j);
        for (const Core::Pointer<Contact>& c : contacts)
            if (Usable(c.Get())) activeConstraints.push_back(c);
        return;
    }

    islandBodies.clear();
    const uint32_t bodyMark = NextMark();
    auto addBody = [&](RigidBody* b) {
        if (b->passMark != bodyMark) {
            b->passMark = bodyMark;
            islandBodies.push_back(b);
        }
    };
    // Every usable contact is listed, and its two bodies seed the island.
    for (const Core::Pointer<Contact>& c : contacts) {
        if (!Usable(c.Get())) continue;
        addBody(c->GetBody1());
        addBody(c->GetBody2());
        activeConstraints.push_back(c);
    }
    // Grow the island through the joints; after each body added the scan
    // starts again from the first joint, so earlier joints that now touch
    // the island join in list order.
    std::unordered_set<const Joint*> listed;
    size_t i = 0;
    // Example: joints A on b3-b4 and B on b1-b3, one contact on b1. A touches nothing; B touches
    // b1, so b3 joins and the scan restarts; A now touches b3, so b4 joins and it restarts once
    // more. The list gets B, then A, and the listed set stops B from being added a second time.
    while (i < joints.size()) {
        Joint* j = joints[i].Get();
        if (Usable(j)) {
            RigidBody* b1 = j->GetBody1();
            RigidBody* b2 = j->GetBody2();
            const bool in1 = b1->passMark == bodyMark;
            const bool in2 = b2->passMark == bodyMark;
            if (in1 || in2) {
                if (listed.insert(j).second) activeConstraints.push_back(joints[i]);
                if (!in1 || !in2) {
                    addBody(in1 ? b2 : b1);
                    i = 0;
                    continue;
                }
            }
        }
        ++i;
    }
}

// Each body of an active constraint is listed once, in first-seen order; the static body is listed
// too when a constraint uses it. A body's index k later picks its slot of three accelerations.
uint32_t PhysicsEngine::CollectConstraintBodies() {
    constraintBodies.clear();
    const uint32_t mark = NextMark();
    for (const Core::Pointer<Joint>& c : activeConstraints) {
        RigidBody* bs[2] = {c->GetBody1(), c->GetBody2()};
        for (RigidBody* b : bs) {
            if (b->passMark != mark) {
                b->passMark = mark;
                constraintBodies.push_back(b);
            }
        }
    }
    return static_cast<uint32_t>(constraintBodies.size());
}

void PhysicsEngine::SolveConstraints(bool velocityPass, float step) {
    const uint32_t m = CollectConstraintBodies();
    uint32_t n = 0;
    for (const Core::Pointer<Joint>& c : activeConstraints) {
        // Row counts are refreshed before they are summed, so the solver's size matches what
        // BindRows sees below.
        c->UpdateRowCount();
        n += static_cast<uint32_t>(c->GetRowCount());
    }
    solver.Prepare(n, m);

    ConstraintSolver::RowLink* links = solver.GetRowLinks();
    uint32_t row = 0;
    for (const Core::Pointer<Joint>& c : activeConstraints) {
        for (int32_t r = 0; r < c->GetRowCount(); ++r, ++row) {
            links[row].body1 = c->GetBody1();
            links[row].body2 = c->GetBody2();
            // Defaults to no bound row; BuildRows may set it to an index local to its constraint.
            links[row].boundRow = -1;
        }
    }

    for (const Core::Pointer<RigidBody>& b : bodies) {
        if (!b.Get()) continue;
        // All bodies in the table take this step, not only constrained ones: forces are evaluated
        // in the velocity pass and zeroed in the positional one.
        if (velocityPass) {
            b->EvaluateForces(step);
        } else {
            b->SetForce(Math::Vector2D());
            b->SetTorque(0.0f);
        }
    }

    uint32_t first = 0;
    for (const Core::Pointer<Joint>& c : activeConstraints) {
        const int32_t rows = c->GetRowCount();
        if (rows == 0) continue;
        c->BindRows(solver, first);
        c->BuildRows();
        c->UnbindRows();
        for (int32_t r = 0; r < rows; ++r) {
            int32_t& bound = links[first + r].boundRow;
            // Local bounds become global ones: a constraint whose rows start at 6, with 3 rows and
            // local bound 1, gets 7; a local bound of 3 or below 0 becomes -1.
            bound = (bound < 0 || bound >= rows) ? -1 : bound + static_cast<int32_t>(first);
        }
        first += static_cast<uint32_t>(rows);
    }

    float* accelerations = solver.GetBodyAccelerations();
    // Body k is given accelerations[3k..3k+2], the layout PostCollisionUpdate reads as x, y and
    // angle.
    for (uint32_t k = 0; k < m; ++k) constraintBodies[k]->SetSolverSlot(m ? accelerations + 3 * k : nullptr);

    solver.Solve();
}

void PhysicsEngine::ClearSlots() {
    for (const Core::Pointer<RigidBody>& b : constraintBodies) b->SetSolverSlot(nullptr);
}

void PhysicsEngine::Update(float step) {
    // The step may be clamped to the maximum and is written back, so everything below uses the
    // clamped value.
    SetSimulationStep(step);
    BuildConstraintList(false);
    SolveConstraints(true, step);
    // By index and through a held reference: an update callback may add or
    // remove bodies, even its own.
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Core::Pointer<RigidBody> b = bodies[i];
        if (!b.Get()) continue;
        b->Integrate(step);
        b->SetSolverSlot(nullptr);
    }
    // Also clears the slots of constraint bodies outside the table, such as the static body or
    // bodies removed during the loop.
    ClearSlots();
    constraintBodies.clear();
}

void PhysicsEngine::CarryOverContacts() {
    carriedContacts.clear();
    RigidBody* stat = staticBody.Get();
    // Last frame's contacts listed under their first and under their second
    // body, in list order: a new contact walks only those it matches, and
    // takes them in the order a scan of the whole list would.
    const uint32_t mark = NextMark();
    // Two links per old contact: one to the next contact with the same first body, one to the next
    // with the same second body.
    carryNext.assign(2 * previousContacts.size(), -1);
    // Walking backwards makes each body's lists ascending: if old contacts 0 and 2 have first body
    // X, X.carryHead[0] is 0, carryNext[0] is 2 and carryNext[4] is -1.
    for (size_t i = previousContacts.size(); i-- > 0;) {
        const Contact* o = previousContacts[i].Get();
        if (!o) continue;
        RigidBody* ends[2] = {o->GetBody1(), o->GetBody2()};
        for (int side = 0; side < 2; ++side) {
            RigidBody* b = ends[side];
            if (!b) continue;
            if (b->passMark != mark) {
                b->passMark = mark;
                b->carryHead[0] = b->carryHead[1] = -1;
            }
            carryNext[2 * i + size_t(side)] = b->carryHead[side];
            b->carryHead[side] = static_cast<int32_t>(i);
        }
    }
    auto head = [&](RigidBody* b, int side) {
        // The static body always gives -1, so a shared static body never pulls old contacts
        // across.
        return b && b != stat && b->passMark == mark ? b->carryHead[side] : -1;
    };

    int32_t total = 0;
    for (const Core::Pointer<Contact>& c : contacts) {
        // The total limit is tested before each new contact; within one contact only the
        // per-contact limit stops the walk.
        if (total >= maxCarriedContacts) break;
        int32_t perContact = 0;
        int32_t first = head(c->GetBody1(), 0);
        int32_t second = head(c->GetBody2(), 1);
        while (first >= 0 || second >= 0) {
            if (perContact >= maxCarriedPerContact) break;
            // Merges the two ascending lists by taking the smaller index; when both heads name the
            // same contact, both advance past it.
            const int32_t i = first < 0 ? second : second < 0 ? first : std::min(first, second);
            if (first == i) first = carryNext[2 * size_t(i)];
            if (second == i) second = carryNext[2 * size_t(i) + 1];
            Core::Pointer<Contact>& o = previousContacts[size_t(i)];
            // A contact reached twice, or already taken by an earlier new contact, is skipped and
            // counted against no limit.
            if (!o.Get()) continue; // already carried
            o->Prepare();
            carriedContacts.push_back(o);
            // Emptying the entry marks it carried, so no later new contact takes it again.
            o.Reset();
            ++perContact;
            ++total;
        }
    }
    // Carried contacts go after all the new ones, in the order they were taken.
    for (const Core::Pointer<Contact>& o : carriedContacts) contacts.push_back(o);
    previousContacts.clear();
}

void PhysicsEngine::PostCollisionUpdate(float step) {
    SetSimulationStep(step);
    // The positional flag stays set for the whole pass and is cleared at its end.
    solver.SetPositionalPass(true);

    // The callback is expected to fill the now empty contacts list again, through AddContact for
    // example.
    previousContacts = contacts;
    contacts.clear();
    if (contactListUpdate) contactListUpdate(this, contactListUpdateData);
    CarryOverContacts();

    BuildConstraintList(true);
    SolveConstraints(false, step);

    // Accelerations become displacements through step squared: with step 0.01, an acceleration of
    // 100 moves a body by 0.01.
    const float h = step * step;
    for (size_t i = 0; i < constraintBodies.size(); ++i) {
        const Core::Pointer<RigidBody> b = constraintBodies[i];
        const float* slot = b->GetSolverSlot();
        if (!slot) continue;
        b->MovePose(h * slot[0], h * slot[1], h * slot[2]);
        b->UpdateTransform(true);
        b->SetSolverSlot(nullptr);
    }

    // Every contact, carried or new, is prepared again and its depth recomputed from the moved
    // poses.
    for (const Core::Pointer<Contact>& c : contacts) {
        c->Prepare();
        c->SetDepth(c->UpdateDepth());
    }
    solver.SetPositionalPass(false);
}

} // namespace Physics2D
