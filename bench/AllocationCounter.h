// Counts every operator new of the benchmark that links AllocationCounter.cpp,
// so a benchmark can say how many allocations a frame makes.
#pragma once

long AllocationCount();
