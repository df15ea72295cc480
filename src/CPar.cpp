/*
 * Builds a parameter whose current and default values both start at the given value.
 */
#include "CPar.h"

#include <utility>

CPar::CPar(std::string name_, double value, double minimum, double maximum)
    : name(std::move(name_)),
      currentValue(value),
      defaultValue(value),
      minimumValue(minimum),
      maximumValue(maximum) {}
