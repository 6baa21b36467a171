// Test support for stack use: jobs run on a thread with a stack of a given
// size, and the most stack a job takes, measured.
#pragma once

#include <cstddef>
#include <functional>

namespace vexa::testing {

// The most stack an expansion takes, the deepest accepted nesting included,
// on every host, at the crate's -Og as at -O2 (ARCHITECTURE.md, "Stack").
constexpr size_t kStackBudget = 1 << 20;

// A stack far larger than any job here takes.
constexpr size_t kRoomyStack = size_t{16} << 20;

// Runs `job` on a thread whose stack is `stack_size` bytes, and waits for
// it; false if no such thread could start.
bool run_on_stack(size_t stack_size, const std::function<void()>& job);

// Runs `job` on a roomy thread and returns the most stack it took, in bytes:
// the thread's stack is painted with a pattern first, and the lowest byte
// the job changed marks its deepest point.
size_t peak_stack_of(const std::function<void()>& job);

}  // namespace vexa::testing
