#pragma once
// The frame the benchmarks step the loop by: a 60th of a second, as on a phone.
inline constexpr float kFrame = 1.0f / 60.0f;
