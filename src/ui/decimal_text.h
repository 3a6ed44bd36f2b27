#pragma once
// Numbers as the interface shows them, the same on every device: a whole number as its digits
// (125), any other as the shortest decimal that reads back as the same float (12.5), with a point
// whatever the device's language.
#include <string>

namespace fizzrun {

std::string decimalText(float value);

}  // namespace fizzrun
