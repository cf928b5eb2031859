#pragma once
#include <memory>

namespace GUI {

// A bound handler of one argument. Handlers compare equal when they bind
// the same member function of the same target.
template <class P>
class MemberFunctionBase1Param {
public:
    virtual ~MemberFunctionBase1Param() {}
    virtual void Invoke(P argument) = 0;
    virtual bool IsSame(const MemberFunctionBase1Param& other) const = 0;
};

// A bound handler of two arguments (the mouse events' control and
// arguments).
template <class P1, class P2>
class MemberFunctionBase2Param {
public:
    virtual ~MemberFunctionBase2Param() {}
    virtual void Invoke(P1 first, P2 second) = 0;
    virtual bool IsSame(const MemberFunctionBase2Param& other) const = 0;
};

// Token a target shares with the handlers bound to it: once the target is
// gone the token has expired and the handlers do nothing. The member
// function pointer is kept whole, whatever its size on the platform.
template <class T, class P>
class MemberFunction1Param : public MemberFunctionBase1Param<P> {
public:
    typedef void (T::*Function)(P);

    MemberFunction1Param(T* target_, Function function_, std::weak_ptr<int> life_)
        : target(target_), function(function_), life(std::move(life_))
    {
    }

    void Invoke(P argument) override
    {
        if (!life.expired())
            (target->*function)(argument);
    }

    bool IsSame(const MemberFunctionBase1Param<P>& other) const override
    {
        const MemberFunction1Param* same = dynamic_cast<const MemberFunction1Param*>(&other);
        return same && same->target == target && same->function == function;
    }

    bool IsTargetAlive() const { return !life.expired(); }

private:
    T* target;
    Function function;
    std::weak_ptr<int> life;
};

template <class T, class P1, class P2>
class MemberFunction2Param : public MemberFunctionBase2Param<P1, P2> {
public:
    typedef void (T::*Function)(P1, P2);

    MemberFunction2Param(T* target_, Function function_, std::weak_ptr<int> life_)
        : target(target_), function(function_), life(std::move(life_))
    {
    }

    void Invoke(P1 first, P2 second) override
    {
        if (!life.expired())
            (target->*function)(first, second);
    }

    bool IsSame(const MemberFunctionBase2Param<P1, P2>& other) const override
    {
        const MemberFunction2Param* same = dynamic_cast<const MemberFunction2Param*>(&other);
        return same && same->target == target && same->function == function;
    }

private:
    T* target;
    Function function;
    std::weak_ptr<int> life;
};

} // namespace GUI
