// Processes that do the same thing at the same moment, as games of players
// sharing one folder do: each is forked from the test, gets ready, and waits
// until all of them are there before it goes on.
#pragma once

#include <functional>
#include <string>

namespace kelvo::test {

// Forks n processes, each running body(k, go) for its own k in 0..n-1; body
// calls go() when it is ready, which returns once all n are forked, so that
// what follows happens in all of them at once. A body fails by throwing.
// Returns what went wrong, a line for each process that failed ("process 2:
// what it threw", "process 3: killed by signal 9 (Killed)"), empty when all
// of them ended well.
std::string AllAtOnce(int n, const std::function<void(int k, const std::function<void()>& go)>& body);

}  // namespace kelvo::test
