#pragma once

// What the dots follow: a burning object, found by its id.
class BurningTarget {
public:
    virtual float BurnDamage() const = 0;

protected:
    ~BurningTarget() = default;
};
