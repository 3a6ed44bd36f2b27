#pragma once
// Floats as JSON numbers in their shortest form that reads back to the same 32-bit value
// (0.1, not 0.10000000149011612).
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

Json floatToJson(float value);
// The float a JSON number stands for; false for anything that is not a number or is past the
// range of a float.
bool jsonToFloat(const Json& j, float& out);

}  // namespace platform
