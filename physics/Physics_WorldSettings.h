#pragma once

namespace Physics2D {

class RigidBody;

// The process-wide values of the physics world that bodies, joints, contacts
// and the solver read while they work. They sit below all of them so that
// none needs the world itself; the world writes them and offers them again
// as its own static operations.
class WorldSettings {
public:
    static float GetPlusInfinity() { return plusInfinity; }
    static float GetMinusInfinity() { return -plusInfinity; }
    static float GetSimulationStep() { return simulationStep; }
    static float GetSimulationInverseStep() { return inverseSimulationStep; }
    static float GetMaximumSimulationStep() { return maximumSimulationStep; }
    static float GetScale() { return scale; }
    static float GetEpsilon() { return epsilon; }
    static float GetMaximumAngularSpeedBase() { return maximumAngularSpeedBase; }
    static RigidBody* GetStaticBody() { return staticBody; }

    // Refuse values that are not positive (scale: zero) or not finite.
    static void SetMaximumSimulationStep(float s);
    static void SetScale(float s);
    static void SetMaximumAngularSpeedBase(float b);
    // Clamps the requested step to the maximum and writes it back.
    static void SetSimulationStep(float& step);

    // Stored as given: the world checks what it reads from a file.
    static void SetPlusInfinity(float inf) { plusInfinity = inf; }
    static void SetSteps(float step, float inverseStep) {
        simulationStep = step;
        inverseSimulationStep = inverseStep;
    }
    static void SetEpsilon(float eps) { epsilon = eps; }
    static void SetStaticBody(RigidBody* body) { staticBody = body; }

private:
    static float plusInfinity;
    static float simulationStep;
    static float inverseSimulationStep;
    static float maximumSimulationStep;
    static float scale;
    static float epsilon;
    static float maximumAngularSpeedBase;
    static RigidBody* staticBody;
};

} // namespace Physics2D
