#pragma once

#include <concepts>
#include <utility>

template <class Signature>
class FunctionRef;

// A parameter that borrows a callable for the length of a call. Unlike std::function it never allocates.
template <class Result, class... Parameters>
class FunctionRef<Result(Parameters...)> {
public:
    template <std::invocable<Parameters...> Callable>
    FunctionRef(const Callable& callable) noexcept : m_callable(&callable), m_invoke(&Invoke<Callable>)
    {
    }

    Result operator()(Parameters... arguments) const
    {
        return m_invoke(m_callable, std::forward<Parameters>(arguments)...);
    }

private:
    template <class Callable>
    static Result Invoke(const void* callable, Parameters... arguments)
    {
        return (*static_cast<const Callable*>(callable))(std::forward<Parameters>(arguments)...);
    }

    const void* m_callable;
    Result (*m_invoke)(const void*, Parameters...);
};
