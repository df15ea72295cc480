#pragma once

#include <string>

// One named model parameter. Bounds and default are carried and stored in
// the XML parameter file only; nothing checks a value against them.
class CPar {
public:
    CPar(std::string name, double value, double minimum, double maximum);

    std::string name;
    std::string units;  // empty for every parameter of the program
    double currentValue;
    double defaultValue;
    double minimumValue;
    double maximumValue;
};
