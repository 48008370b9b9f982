#pragma once

#include "globalinclude/comtypes.h"

#include <vector>

// Keeps a walk over folders, owners or classes from hanging and from overflowing the host's stack. It knows the
// path that the walk has taken, and throws E_FAIL when that meets itself or gets too long.
class WalkGuard {
public:
    static constexpr size_t maximumDepth = 1000;

    // One level of a recursive walk: the node is on the path while this lives.
    class Level {
    public:
        Level(WalkGuard& guard, IUnknown* node) : m_guard(guard) { guard.Visit(node); }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() { m_guard.m_path.pop_back(); }

    private:
        WalkGuard& m_guard;
    };

    // One step of a walk that never turns back.
    void Visit(IUnknown* node);

    // Whether the node is on the path, so that a walk which may meet a node again can pass over it there.
    bool IsOnPath(IUnknown* node) const noexcept;

private:
    bool Holds(IUnknown* identity) const noexcept;

    std::vector<Ptr<IUnknown>> m_path;
};
