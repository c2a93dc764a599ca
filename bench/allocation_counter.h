#pragma once
// Every benchmark's heap allocations are counted: the global operator new is replaced once for
// the benchmark program (allocation_counter.cpp), so a benchmark can report allocations per
// iteration.
namespace bench {

long allocationCount();

}  // namespace bench
