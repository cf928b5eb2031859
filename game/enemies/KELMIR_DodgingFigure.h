#pragma once

// What the after-images ask of the figure they follow (the and-not, the
// troll): the figure derives from it, so they need not know its class.
class DodgingFigure {
public:
    virtual bool IsDodging() const = 0;

protected:
    ~DodgingFigure() = default;
};
