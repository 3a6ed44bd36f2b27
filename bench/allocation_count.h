#pragma once
// Heap allocations made by the benchmark program so far (operator new, every form).
#include <cstddef>

std::size_t allocationCount();
