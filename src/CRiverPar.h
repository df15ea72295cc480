#pragma once

#include "CParContainer.h"

// In-stream initial values and water-temperature parameters of one stream.
class CRiverPar {
public:
    struct Initial {
        enum Index : unsigned {
            Flow,  // Flow initial value
            PDC,  // Initial open water PDC concentration
            DOC,
            DIC,
            WaterTemperature,
            Count
        };
    };

    struct Param {
        enum Index : unsigned {
            MinWaterTemperature,
            WaterTemperatureLag,  // Water temperature lag factor
            Count
        };
    };

    // Registers every parameter, value 0.0, in index order.
    CRiverPar();

    CParContainer initialValues;  // Initial::Count
    CParContainer parameters;     // Param::Count
};
