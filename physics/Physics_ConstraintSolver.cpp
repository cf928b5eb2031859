#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Core_Assert.h"
#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {
bool positionalPassFlag = false;

void Zero(float* p, uint32_t n) {
    if (n) std::memset(p, 0, sizeof(float) * n);
}
} // namespace

ConstraintSolver::ConstraintSolver()
    : iterations(75),
      warmStart(false),
      relaxation(1.0f),
      jacobian(nullptr),
      weightedJacobian(nullptr),
      rowCount(0),
      rowCapacity(0),
      rowLinks(nullptr),
      target(nullptr),
      softness(nullptr),
      diagonal(nullptr),
      rhs(nullptr),
      lowerBound(nullptr),
      upperBound(nullptr),
      lambda(nullptr),
      bodyAccelerations(nullptr),
      bodyCount(0),
      bodyCapacity(0),
      positionalPass(false),
      jacobianBlock(nullptr),
      weightedBlock(nullptr),
      rowSlots(nullptr) {}

ConstraintSolver::~ConstraintSolver() { Release(); }

void ConstraintSolver::Release() {
    FreeRows();
    delete[] bodyAccelerations;
    bodyAccelerations = nullptr;
    bodyCapacity = 0;
    bodyCount = 0;
}

void ConstraintSolver::FreeRows() {
    delete[] jacobian;
    delete[] weightedJacobian;
    delete[] jacobianBlock;
    delete[] weightedBlock;
    delete[] rowLinks;
    delete[] target;
    delete[] softness;
    delete[] diagonal;
    delete[] rhs;
    delete[] lowerBound;
    delete[] upperBound;
    delete[] lambda;
    delete[] rowSlots;
    rowSlots = nullptr;
    jacobian = weightedJacobian = nullptr;
    jacobianBlock = weightedBlock = nullptr;
    rowLinks = nullptr;
    target = softness = diagonal = rhs = lowerBound = upperBound = lambda = nullptr;
    rowCapacity = 0;
    rowCount = 0;
}

void ConstraintSolver::SetPositionalPass(bool p) {
    positionalPass = p;
    positionalPassFlag = p;
}

bool ConstraintSolver::IsPositionalPass() { return positionalPassFlag; }

void ConstraintSolver::SetPositionalPassFlag(bool p) { positionalPassFlag = p; }

void ConstraintSolver::Prepare(uint32_t n, uint32_t m) {
    bool reallocated = false;
    if (rowCapacity < n) {
        FreeRows();
        rowCapacity = n;
        jacobianBlock = new float[static_cast<size_t>(n) * 6];
        weightedBlock = new float[static_cast<size_t>(n) * 6];
        jacobian = new float*[n];
        weightedJacobian = new float*[n];
        for (uint32_t i = 0; i < n; ++i) {
            jacobian[i] = jacobianBlock + static_cast<size_t>(i) * 6;
            weightedJacobian[i] = weightedBlock + static_cast<size_t>(i) * 6;
        }
        rowLinks = new RowLink[n];
        target = new float[n];
        softness = new float[n];
        diagonal = new float[n];
        rhs = new float[n];
        lowerBound = new float[n];
        upperBound = new float[n];
        lambda = new float[n];
        rowSlots = new float*[static_cast<size_t>(n) * 2];
        Zero(diagonal, n);
        Zero(rhs, n);
        reallocated = true;
    }
    rowCount = n;
    if (bodyCapacity < m) {
        delete[] bodyAccelerations;
        bodyCapacity = m;
        bodyAccelerations = new float[static_cast<size_t>(m) * 3];
    }
    bodyCount = m;
    if (n > 0) {
        Zero(jacobianBlock, n * 6);
        Zero(weightedBlock, n * 6);
        Zero(target, n);
        Zero(softness, n);
        Zero(lowerBound, n);
        Zero(upperBound, n);
        if (reallocated) Zero(lambda, n);
        for (uint32_t i = 0; i < n; ++i) {
            rowLinks[i].boundRow = -1;
            rowLinks[i].boundScale = 0.0f;
        }
    }
    if (m > 0) Zero(bodyAccelerations, bodyCapacity * 3);
}

void ConstraintSolver::Solve() {
    const uint32_t n = rowCount;
    if (n == 0) return;
    const float s = WorldSettings::GetSimulationInverseStep();
    ComputeRightHandSides(s);
    for (uint32_t i = 0; i < n; ++i) softness[i] = softness[i] * s;
    WeightJacobians();
    StartMultipliers();
    ScaleRows();
    // A side whose body has no slot is held still: its terms are cleared and
    // it points at a zero scratch slot that nothing changes.
    float scratch[3] = {0, 0, 0};
    ResolveSlots(scratch);
    CheckZeroSteps();
    if (SolveIslands(scratch)) return;
    islandOrder.resize(n);
    for (uint32_t j = 0; j < n; ++j) islandOrder[j] = j;
    sweepRows.clear();
    for (uint32_t j = 0; j < n; ++j) AddSweepRow(j, 0);
    Iterate(1, iterations);
}

void ConstraintSolver::ComputeRightHandSides(float s) {
    const uint32_t n = rowCount;
    // In the positional pass the targets alone; otherwise what the rows must
    // cancel of the bodies' predicted accelerations.
    if (positionalPass) {
        for (uint32_t i = 0; i < n; ++i) rhs[i] = s * target[i];
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const RigidBody* b1 = rowLinks[i].body1.Get();
        const RigidBody* b2 = rowLinks[i].body2.Get();
        float a[6] = {0, 0, 0, 0, 0, 0};
        const RigidBody* bodies[2] = {b1, b2};
        for (int k = 0; k < 2; ++k) {
            const RigidBody* b = bodies[k];
            if (!b) continue;
            const MassProperties& mp = b->GetMassProperties();
            a[3 * k + 0] = b->GetVelocity().x * s + mp.GetInverseMass() * b->GetForce().x;
            a[3 * k + 1] = b->GetVelocity().y * s + mp.GetInverseMass() * b->GetForce().y;
            a[3 * k + 2] = b->GetAngularVelocityRadians() * s + mp.GetInverseInertia() * b->GetTorque();
        }
        const float* J = jacobian[i];
        const float dot = J[0] * a[0] + J[1] * a[1] + J[2] * a[2] + (J[3] * a[3] + J[4] * a[4] + J[5] * a[5]);
        rhs[i] = s * target[i] - dot;
    }
}

void ConstraintSolver::WeightJacobians() {
    for (uint32_t i = 0; i < rowCount; ++i) {
        const RigidBody* b1 = rowLinks[i].body1.Get();
        const RigidBody* b2 = rowLinks[i].body2.Get();
        const float m1 = b1 ? b1->GetMassProperties().GetInverseMass() : 0.0f;
        const float i1 = b1 ? b1->GetMassProperties().GetInverseInertia() : 0.0f;
        const float m2 = b2 ? b2->GetMassProperties().GetInverseMass() : 0.0f;
        const float i2 = b2 ? b2->GetMassProperties().GetInverseInertia() : 0.0f;
        const float* J = jacobian[i];
        float* W = weightedJacobian[i];
        W[0] = m1 * J[0];
        W[1] = m1 * J[1];
        W[2] = i1 * J[2];
        W[3] = m2 * J[3];
        W[4] = m2 * J[4];
        W[5] = i2 * J[5];
    }
}

void ConstraintSolver::StartMultipliers() {
    const uint32_t n = rowCount;
    if (!warmStart) {
        Zero(lambda, n);
        return;
    }
    // Nine tenths of the last step's multipliers, applied to the slots.
    for (uint32_t i = 0; i < n; ++i) lambda[i] = 0.9f * lambda[i];
    for (uint32_t i = 0; i < n; ++i) {
        float* q1 = rowLinks[i].body1.Get() ? rowLinks[i].body1->GetSolverSlot() : nullptr;
        float* q2 = rowLinks[i].body2.Get() ? rowLinks[i].body2->GetSolverSlot() : nullptr;
        const float* W = weightedJacobian[i];
        const float l = lambda[i];
        if (q1) {
            q1[0] += W[0] * l;
            q1[1] += W[1] * l;
            q1[2] += W[2] * l;
        }
        if (q2) {
            q2[0] += W[3] * l;
            q2[1] += W[4] * l;
            q2[2] += W[5] * l;
        }
    }
}

void ConstraintSolver::ScaleRows() {
    const uint32_t n = rowCount;
    for (uint32_t i = 0; i < n; ++i) {
        const float* J = jacobian[i];
        const float* W = weightedJacobian[i];
        const float d = softness[i] + W[0] * J[0] + W[1] * J[1] + W[2] * J[2] + W[3] * J[3] + W[4] * J[4] +
                        W[5] * J[5];
        // Near-zero, not only exactly zero: such a row is dropped.
        diagonal[i] = (d <= kMinimumDiagonal && d >= -kMinimumDiagonal) ? 0.0f : relaxation / d;
    }
    for (uint32_t i = 0; i < n; ++i) {
        float* J = jacobian[i];
        const float g = diagonal[i];
        for (int k = 0; k < 6; ++k) J[k] *= g;
        rhs[i] *= g;
    }
    for (uint32_t i = 0; i < n; ++i) diagonal[i] = diagonal[i] * softness[i];
}

void ConstraintSolver::ResolveSlots(float* scratch) {
    for (uint32_t j = 0; j < rowCount; ++j) {
        const RowLink& link = rowLinks[j];
        float* slots[2] = {link.body1.Get() ? link.body1->GetSolverSlot() : nullptr,
                           link.body2.Get() ? link.body2->GetSolverSlot() : nullptr};
        for (int side = 0; side < 2; ++side) {
            if (!slots[side]) {
                for (int k = 0; k < 3; ++k) jacobian[j][3 * side + k] = weightedJacobian[j][3 * side + k] = 0.0f;
                slots[side] = scratch;
            }
            rowSlots[2 * j + side] = slots[side];
        }
    }
    QUILL_ASSERT(rowCount <= rowCapacity);
}

bool ConstraintSolver::SolveIslands(float* scratch) {
    // Rows of different islands touch no common value, so solving island
    // after island repeats exactly the operations of sweeping all rows at
    // once, with the data of one island kept in cache. A row that produced
    // a non-finite value may have written into a slot that never moves (the
    // static body's, the scratch) and so reached other islands: then the
    // saved state is restored and the rows run in one sweep.
    const uint32_t n = rowCount;
    if (!(n > 1 && iterations > 1 && BuildIslands(scratch) && islandEnds.size() > 1)) return false;
    const size_t slotFloats = static_cast<size_t>(bodyCount) * 3;
    savedLambda.assign(lambda, lambda + n);
    savedLower.assign(lowerBound, lowerBound + n);
    savedUpper.assign(upperBound, upperBound + n);
    savedSlots.assign(bodyAccelerations, bodyAccelerations + slotFloats);
    IterateIslands();
    bool finite = scratch[0] == 0.0f && scratch[1] == 0.0f && scratch[2] == 0.0f;
    for (uint32_t j = 0; finite && j < n; ++j) finite = std::isfinite(lambda[j]);
    for (size_t k = 0; finite && k < slotFloats; ++k)
        finite = slotMoves[k / 3] || std::memcmp(&bodyAccelerations[k], &savedSlots[k], sizeof(float)) == 0;
    if (finite) return true;
    std::copy(savedLambda.begin(), savedLambda.end(), lambda);
    std::copy(savedLower.begin(), savedLower.end(), lowerBound);
    std::copy(savedUpper.begin(), savedUpper.end(), upperBound);
    std::copy(savedSlots.begin(), savedSlots.end(), bodyAccelerations);
    scratch[0] = scratch[1] = scratch[2] = 0.0f;
    return false;
}

namespace {
// Stores v; the result is non-zero when the stored bits changed.
inline uint32_t Put(float& at, float v) {
    uint32_t a, b;
    std::memcpy(&a, &at, sizeof a);
    std::memcpy(&b, &v, sizeof b);
    at = v;
    return a ^ b;
}
} // namespace

void ConstraintSolver::IterateIslands() {
    // Islands of like size are swept side by side, their rows interleaved:
    // each island's rows keep their order and touch nothing of another, so
    // every value comes out as in a sweep of the island alone, while the
    // processor overlaps the islands' chains of dependent arithmetic.
    const uint32_t islands = static_cast<uint32_t>(islandEnds.size());
    auto sizeOf = [&](uint32_t k) { return islandEnds[k] - (k ? islandEnds[k - 1] : 0u); };
    islandRank.resize(islands);
    for (uint32_t k = 0; k < islands; ++k) islandRank[k] = k;
    std::stable_sort(islandRank.begin(), islandRank.end(),
                     [&](uint32_t a, uint32_t b) { return sizeOf(a) > sizeOf(b); });
    for (uint32_t g = 0; g < islands; g += kLanes) {
        const uint32_t lanes = std::min(kLanes, islands - g);
        uint32_t begins[kLanes], sizes[kLanes];
        for (uint32_t lane = 0; lane < lanes; ++lane) {
            const uint32_t k = islandRank[g + lane];
            sizes[lane] = sizeOf(k);
            begins[lane] = islandEnds[k] - sizes[lane];
            QUILL_ASSERT_MSG(lane == 0 || sizes[lane] <= sizes[lane - 1], "islands swept together run largest first");
        }
        uint32_t active = (1u << lanes) - 1;
        uint32_t passes = iterations;
        while (active && passes) {
            sweepRows.clear();
            for (uint32_t r = 0;; ++r) {
                bool any = false;
                for (uint32_t lane = 0; lane < lanes; ++lane) {
                    if (!(active >> lane & 1u) || r >= sizes[lane]) continue;
                    AddSweepRow(islandOrder[begins[lane] + r], lane);
                    any = true;
                }
                if (!any) break;
            }
            // Runs until some island reaches its fixed point; it leaves the
            // group and the rest go on with the passes left.
            uint32_t done = 0;
            const uint32_t still = Iterate(active, passes, &done);
            passes -= done;
            active = still;
        }
    }
}

void ConstraintSolver::AddSweepRow(uint32_t j, uint32_t lane) {
    QUILL_ASSERT(j < rowCount && lane < kLanes);
    QUILL_ASSERT_MSG(rowSlots[2 * j] && rowSlots[2 * j + 1], "every row side has a slot");
    SweepRow row;
    std::memcpy(row.jacobian, jacobianBlock + static_cast<size_t>(j) * 6, sizeof row.jacobian);
    std::memcpy(row.weighted, weightedBlock + static_cast<size_t>(j) * 6, sizeof row.weighted);
    row.rhs = rhs[j];
    row.diagonal = diagonal[j];
    // A coupling to a row outside this pass is ignored, not read.
    const int32_t bound = rowLinks[j].boundRow;
    row.boundRow = bound >= 0 && static_cast<uint32_t>(bound) < rowCount ? bound : -1;
    row.boundScale = rowLinks[j].boundScale;
    row.row = j;
    row.lane = lane;
    row.q1 = rowSlots[2 * j];
    row.q2 = rowSlots[2 * j + 1];
    sweepRows.push_back(row);
}

namespace {
// With kEveryValue false the caller has made sure that a row whose
// multiplier keeps its bits and stays finite leaves its slots as they were
// (finite weights, no slot holding -0), so only the multiplier and the
// bounds are compared.
template <bool kEveryValue, class Row>
uint32_t Sweeps(const Row* rows, uint32_t count, float* lambda, float* lowerBound, float* upperBound,
                uint32_t active, uint32_t passes, uint32_t* done) {
    uint32_t it = 0;
    for (; it < passes; ++it) {
        // A sweep that rewrites every value of an island with the bits it
        // had is a fixed point: every later sweep reads and writes the same,
        // so the island's remaining sweeps are skipped with the same result.
        uint32_t changed = 0;
        for (const Row* row = rows; row != rows + count; ++row) {
            const uint32_t j = row->row;
            float* q1 = row->q1;
            float* q2 = row->q2;
            const float* J = row->jacobian;
            const float* W = row->weighted;
            const float old = lambda[j];
            float delta = (row->rhs - old * row->diagonal) - (J[0] * q1[0] + J[1] * q1[1] + J[2] * q1[2]) -
                          (J[3] * q2[0] + J[4] * q2[1] + J[5] * q2[2]);
            uint32_t bits = 0;
            // The bounds are used as computed, not read back after the
            // stores: a read would wait for them on the chain from the
            // bound row's multiplier.
            float lower, upper;
            if (row->boundRow >= 0) {
                upper = row->boundScale * lambda[row->boundRow];
                lower = -upper;
                bits |= Put(upperBound[j], upper);
                bits |= Put(lowerBound[j], lower);
            } else {
                lower = lowerBound[j];
                upper = upperBound[j];
            }
            // Clamped below first, then above; a NaN passes through.
            const float l0 = old + delta;
            const float capped = l0 > upper ? upper : l0;
            const float l = lower > l0 ? lower : capped;
            delta = l - old;
            // Written even when the step is zero: it may flip a zero's sign
            // or carry a NaN.
            const uint32_t moved = Put(lambda[j], l);
            bits |= moved;
            if (kEveryValue) {
                bits |= Put(q1[0], q1[0] + delta * W[0]);
                bits |= Put(q1[1], q1[1] + delta * W[1]);
                bits |= Put(q1[2], q1[2] + delta * W[2]);
                bits |= Put(q2[0], q2[0] + delta * W[3]);
                bits |= Put(q2[1], q2[1] + delta * W[4]);
                bits |= Put(q2[2], q2[2] + delta * W[5]);
            } else {
                uint32_t lb;
                std::memcpy(&lb, &l, sizeof lb);
                const uint32_t nonFinite = static_cast<uint32_t>((lb & 0x7f800000u) == 0x7f800000u);
                bits |= nonFinite;
                // A finite multiplier that kept its bits is a zero step: the
                // slots would be written with what they hold. Skipping the
                // writes lets the next rows read the slots without waiting.
                if (moved | nonFinite) {
                    q1[0] = q1[0] + delta * W[0];
                    q1[1] = q1[1] + delta * W[1];
                    q1[2] = q1[2] + delta * W[2];
                    q2[0] = q2[0] + delta * W[3];
                    q2[1] = q2[1] + delta * W[4];
                    q2[2] = q2[2] + delta * W[5];
                }
            }
            changed |= static_cast<uint32_t>(bits != 0) << row->lane;
        }
        if (changed != active) {
            if (done) *done = it + 1;
            return changed & active;
        }
    }
    if (done) *done = it;
    return 0;
}
} // namespace

uint32_t ConstraintSolver::Iterate(uint32_t active, uint32_t passes, uint32_t* done) {
    const uint32_t count = static_cast<uint32_t>(sweepRows.size());
    return zeroStepKeepsSlots
               ? Sweeps<false>(sweepRows.data(), count, lambda, lowerBound, upperBound, active, passes, done)
               : Sweeps<true>(sweepRows.data(), count, lambda, lowerBound, upperBound, active, passes, done);
}

void ConstraintSolver::CheckZeroSteps() {
    // A zero step adds delta * weight = +-0 to a slot, which leaves it as it
    // was unless the weight is not finite (0 * inf is NaN) or the slot holds
    // -0 (-0 + +0 is +0). Sums never make -0 out of values that are not -0,
    // so what holds now holds through every sweep.
    zeroStepKeepsSlots = true;
    const uint32_t n = rowCount;
    for (size_t k = 0; zeroStepKeepsSlots && k < static_cast<size_t>(n) * 6; ++k)
        zeroStepKeepsSlots = std::isfinite(weightedBlock[k]);
    for (uint32_t k = 0; zeroStepKeepsSlots && k < 2 * n; ++k)
        for (int c = 0; c < 3; ++c) {
            const float v = rowSlots[k][c];
            if (!std::isfinite(v) || (v == 0.0f && std::signbit(v))) zeroStepKeepsSlots = false;
        }
}

bool ConstraintSolver::BuildIslands(const float* scratch) {
    const uint32_t n = rowCount;
    const uint32_t m = bodyCount;
    // Body slot of a row side; -1 for the scratch, -2 for a foreign slot.
    auto slotOf = [&](const float* q) -> int64_t {
        if (q == scratch) return -1;
        if (!bodyAccelerations || q < bodyAccelerations || q >= bodyAccelerations + static_cast<size_t>(m) * 3)
            return -2;
        const int64_t offset = q - bodyAccelerations;
        return offset % 3 ? -2 : offset / 3;
    };
    slotMoves.assign(m, 0);
    for (uint32_t j = 0; j < n; ++j) {
        for (int side = 0; side < 2; ++side) {
            const int64_t k = slotOf(rowSlots[2 * j + side]);
            if (k == -2) return false;
            const float* W = weightedJacobian[j] + 3 * side;
            if (k >= 0 && (W[0] != 0.0f || W[1] != 0.0f || W[2] != 0.0f)) slotMoves[static_cast<size_t>(k)] = 1;
        }
    }
    rowParent.resize(n);
    for (uint32_t j = 0; j < n; ++j) rowParent[j] = j;
    auto find = [&](uint32_t j) {
        while (rowParent[j] != j) {
            rowParent[j] = rowParent[rowParent[j]];
            j = rowParent[j];
        }
        return j;
    };
    auto unite = [&](uint32_t a, uint32_t b) {
        a = find(a);
        b = find(b);
        if (a != b) rowParent[a > b ? a : b] = a < b ? a : b;
    };
    slotFirstRow.assign(m, -1);
    for (uint32_t j = 0; j < n; ++j) {
        for (int side = 0; side < 2; ++side) {
            const int64_t k = slotOf(rowSlots[2 * j + side]);
            if (k < 0 || !slotMoves[static_cast<size_t>(k)]) continue;
            int32_t& first = slotFirstRow[static_cast<size_t>(k)];
            if (first < 0)
                first = static_cast<int32_t>(j);
            else
                unite(static_cast<uint32_t>(first), j);
        }
        const int32_t bound = rowLinks[j].boundRow;
        if (bound >= 0 && static_cast<uint32_t>(bound) < n) unite(j, static_cast<uint32_t>(bound));
    }
    // Islands in the order of their first row; rows in ascending order.
    std::vector<uint32_t>& count = islandSizes;
    count.assign(n, 0);
    for (uint32_t j = 0; j < n; ++j) ++count[find(j)];
    islandEnds.clear();
    std::vector<uint32_t>& start = islandStarts;
    start.assign(n, 0);
    uint32_t at = 0;
    for (uint32_t j = 0; j < n; ++j) {
        if (rowParent[j] != j) continue;
        start[j] = at;
        at += count[j];
        islandEnds.push_back(at);
    }
    islandOrder.resize(n);
    for (uint32_t j = 0; j < n; ++j) islandOrder[start[find(j)]++] = j;
#if QUILL_ASSERTIONS
    CheckIslands(slotOf);
#endif
    return true;
}

template <class SlotOf>
void ConstraintSolver::CheckIslands(SlotOf slotOf) {
    // Island by island, every row once, in ascending order; a slot that
    // moves and a bound pair never reach across two islands.
    const uint32_t n = rowCount;
    QUILL_ASSERT(islandOrder.size() == n);
    QUILL_ASSERT(!islandEnds.empty() && islandEnds.back() == n);
    std::vector<uint32_t> islandOf(n, 0);
    std::vector<uint8_t> seen(n, 0);
    uint32_t begin = 0;
    for (uint32_t k = 0; k < islandEnds.size(); ++k) {
        QUILL_ASSERT_MSG(islandEnds[k] > begin, "an island holds a row");
        for (uint32_t at = begin; at < islandEnds[k]; ++at) {
            const uint32_t j = islandOrder[at];
            QUILL_ASSERT(j < n && !seen[j]);
            QUILL_ASSERT_MSG(at == begin || islandOrder[at - 1] < j, "an island's rows keep their order");
            seen[j] = 1;
            islandOf[j] = k;
        }
        begin = islandEnds[k];
    }
    for (uint32_t j = 0; j < n; ++j) {
        for (int side = 0; side < 2; ++side) {
            const int64_t slot = slotOf(rowSlots[2 * j + side]);
            if (slot < 0 || !slotMoves[static_cast<size_t>(slot)]) continue;
            const int32_t first = slotFirstRow[static_cast<size_t>(slot)];
            QUILL_ASSERT_MSG(first >= 0 && islandOf[static_cast<uint32_t>(first)] == islandOf[j],
                             "rows that move one slot share an island");
        }
        const int32_t bound = rowLinks[j].boundRow;
        if (bound >= 0 && static_cast<uint32_t>(bound) < n)
            QUILL_ASSERT_MSG(islandOf[static_cast<uint32_t>(bound)] == islandOf[j], "a bound row shares its island");
    }
}

void ConstraintSolver::Save(Core::File* f) const {
    Stream::WriteInt(f, static_cast<int32_t>(iterations));
    Stream::WriteBool(f, warmStart);
    Stream::WriteFloat(f, relaxation);
}

// A negative count or a non-finite relaxation keeps the current value; a
// count above kMaximumLoadedIterations is cut to it, so a damaged file cannot
// stall every frame.
void ConstraintSolver::Load(Core::File* f) {
    const int32_t n = Stream::ReadInt(f);
    const bool w = Stream::ReadBool(f);
    const float r = Stream::ReadFloat(f);
    if (f->Failed()) return;
    if (n >= 0) iterations = std::min(static_cast<uint32_t>(n), kMaximumLoadedIterations);
    warmStart = w;
    if (std::isfinite(r)) relaxation = r;
}

} // namespace Physics2D
