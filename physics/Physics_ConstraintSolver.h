#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Pointer.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

// Projected Gauss-Seidel over scalar rows that each couple two bodies, with
// per-row bounds and friction boxes (bounds that follow another row's
// multiplier). Arrays only grow, so a steady scene allocates nothing.
class ConstraintSolver {
public:
    struct RowLink {
        RowLink() : boundRow(-1), boundScale(0.0f) {}
        RowLink(RigidBody* b1, RigidBody* b2, int32_t row, float scale)
            : body1(b1), body2(b2), boundRow(row), boundScale(scale) {}
        void SetBoundRow(int32_t r) { boundRow = r; }
        int32_t GetBoundRow() const { return boundRow; }
        void SetBoundScale(float s) { boundScale = s; }
        float GetBoundScale() const { return boundScale; }

        Core::Pointer<RigidBody> body1;
        Core::Pointer<RigidBody> body2;
        int32_t boundRow;
        float boundScale;
    };

    // A row whose diagonal sum is at or below this is dropped: its inverse
    // would amplify rounding noise into huge impulses.
    static constexpr float kMinimumDiagonal = 1e-9f;

    // The most iterations a saved world may ask for.
    static constexpr uint32_t kMaximumLoadedIterations = 100000;

    ConstraintSolver();
    ~ConstraintSolver();
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    void SetIterations(uint32_t n) { iterations = n; }
    uint32_t GetIterations() const { return iterations; }
    void SetWarmStart(bool w) { warmStart = w; }
    bool GetWarmStart() const { return warmStart; }
    void SetRelaxation(float r) { relaxation = r; }
    float GetRelaxation() const { return relaxation; }

    void SetPositionalPass(bool p);
    static bool IsPositionalPass();
    static void SetPositionalPassFlag(bool p);

    void Prepare(uint32_t rows, uint32_t bodies);
    void Solve();
    void Release();

    // 9 bytes: iterations, warm start, relaxation.
    void Save(Core::File* file) const;
    void Load(Core::File* file);

    uint32_t GetRowCount() const { return rowCount; }
    uint32_t GetRowCapacity() const { return rowCapacity; }
    uint32_t GetBodyCount() const { return bodyCount; }
    float* GetJacobianRow(uint32_t i) { return jacobian[i]; }
    float* GetWeightedJacobianRow(uint32_t i) { return weightedJacobian[i]; }
    RowLink* GetRowLinks() { return rowLinks; }
    float* GetTarget() { return target; }
    float* GetSoftness() { return softness; }
    float* GetDiagonal() { return diagonal; }
    float* GetRhs() { return rhs; }
    float* GetLowerBound() { return lowerBound; }
    float* GetUpperBound() { return upperBound; }
    float* GetLambda() { return lambda; }
    float* GetBodyAccelerations() { return bodyAccelerations; }

private:
    // Islands swept at once, interleaved, at most this many.
    static constexpr uint32_t kLanes = 4;

    // A row as the sweeps read it, in the order they visit the rows: its
    // constant terms beside each other, its slots resolved, and the lane
    // bit of its island.
    struct SweepRow {
        float jacobian[6];
        float weighted[6];
        float rhs;
        float diagonal;
        float boundScale;
        int32_t boundRow; // -1: none in this pass
        uint32_t row;
        uint32_t lane;
        float* q1;
        float* q2;
    };

    // Gauss-Seidel sweeps over sweepRows, whose islands are the lane bits of
    // `active`, repeated up to `passes` times or until an island's sweep
    // changes nothing. Returns the lanes still changing then (none after
    // the last pass) and the sweeps run in `done`.
    uint32_t Iterate(uint32_t active, uint32_t passes, uint32_t* done = nullptr);
    // The steps of Solve, in order; s is the inverse time step.
    void ComputeRightHandSides(float s);
    // Each row's terms weighted by its bodies' inverse mass and inertia.
    void WeightJacobians();
    // Multipliers from the last step (warm start) or zero.
    void StartMultipliers();
    // Each row divided by its diagonal, the relaxation folded in.
    void ScaleRows();
    // Each row side's body slot, the scratch for a side without one.
    void ResolveSlots(float* scratch);
    // Sweeps island by island; false when the rows must run in one sweep.
    bool SolveIslands(float* scratch);
    void AddSweepRow(uint32_t row, uint32_t lane);
    // Every island swept `iterations` times or to its fixed point.
    void IterateIslands();
    // Whether a row whose multiplier keeps its bits leaves its slots as they
    // are, so sweeps need compare only multipliers and bounds.
    void CheckZeroSteps();
    // Orders the rows island by island (rows that share a body that moves,
    // or are bound to each other); false when a slot lies outside the
    // body table and the rows must run in one sweep.
    bool BuildIslands(const float* scratch);
    // Checks the islands BuildIslands made against the rows (assertions).
    template <class SlotOf>
    void CheckIslands(SlotOf slotOf);
    void FreeRows();

    uint32_t iterations;
    std::vector<uint32_t> islandOrder;   // row indices, island after island
    std::vector<uint32_t> islandEnds;    // end of each island in islandOrder
    std::vector<uint32_t> rowParent;     // union-find over rows
    std::vector<int32_t> slotFirstRow;   // first row touching each body slot
    std::vector<uint8_t> slotMoves;      // some row can change the slot
    std::vector<uint32_t> islandSizes, islandStarts; // by root row
    std::vector<uint32_t> islandRank;    // islands, largest first
    std::vector<SweepRow> sweepRows;     // rows of the islands swept together
    bool zeroStepKeepsSlots = false;
    std::vector<float> savedLambda, savedSlots, savedLower, savedUpper;
    bool warmStart;
    float relaxation;
    float** jacobian;
    float** weightedJacobian;
    uint32_t rowCount;
    uint32_t rowCapacity;
    RowLink* rowLinks;
    float* target;
    float* softness;
    float* diagonal;
    float* rhs;
    float* lowerBound;
    float* upperBound;
    float* lambda;
    float* bodyAccelerations;
    uint32_t bodyCount;
    uint32_t bodyCapacity;
    bool positionalPass;
    float* jacobianBlock;
    float* weightedBlock;
    // Per row, the two bodies' slots, looked up once per pass for the sweeps.
    float** rowSlots;
};

} // namespace Physics2D
