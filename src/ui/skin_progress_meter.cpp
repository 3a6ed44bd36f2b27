/*
 * Gives the meters an unclamped ratio, so 150 over 100 is 1.5, and their percentage text.
 */
#include "ui/skin_progress_meter.h"

#include "ui/converter_helper.h"

namespace fizzrun {

float SkinProgressMeter::Share(float amount, float price) {
  return price > 0.0f ? amount / price : 0.0f;
}

std::string SkinProgressMeter::Percent(float percent) {
  return ConverterHelper::comma(percent) + "%";
}

}  // namespace fizzrun
