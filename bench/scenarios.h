#pragma once

#include "bench/shapes.h"

#include <functional>

namespace bench {

// A request whose work grows with the workspace.
struct Scenario {
    std::string request;
    std::string variant;
    Shape shape;

    // {subject} and {empty} stand for those ids, and {members} for `item` once for each of `size` members.
    std::string xml;
    std::string item; // {id} stands for the member's id, and {position} for its position

    // A number that the request moves in step with the size. It is taken before, with no answer, and after.
    std::function<size_t(const Plant& plant, std::string_view answer)> gauge;

    std::string Name() const { return variant.empty() ? request : request + ", " + variant; }
    std::string Xml(long size) const;
};

std::vector<Scenario> Scenarios();

// One page of a folder of pumps. Its gauge counts the entries.
Scenario Page(long start, long count);

} // namespace bench
