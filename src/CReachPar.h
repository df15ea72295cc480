#pragma once

#include <string>

#include "CParContainer.h"

// In-stream parameters of one reach, its effluent switch and its name.
class CReachPar {
public:
    struct Param {
        enum Index : unsigned {
            Length,
            Width,
            Latitude,
            Longitude,
            FlowA,
            FlowB,
            Area,
            PDCSettlingVelocity,  // open water PDC settling velocity
            SelfShadingFactor,  // open water DOC -> DIC self-shading factor
            RadiationMultiplier,  // open water DOC -> DIC radiation multiplier
            MicrobialDOCtoDIC,  // rate of microbial breakdown of DOC -> DIC in open water
            PDCtoDOC,  // rate of PDC -> DOC transformation in open water
            DOCtoPDC,  // rate of DOC -> PDC transformation in open water
            DICTransferRate,  // open water DIC mass transfer rate
            Photosynthesis,  // open water DIC -> PDC (photosynthesis)
            AbstractionFlow,
            EffluentFlow,
            EffluentDOC,
            LitterFallRate,
            Slope,
            FlowC,
            FlowF,
            ManningN,
            EffluentSwitch,  // numeric form of effluentSwitch in the XML file only
            Count
        };
    };

    // Registers every parameter, value 0.0; switch off, name empty.
    CReachPar();

    CParContainer parameters;  // Param::Count
    bool effluentSwitch = false;  // the switch the editor sets and the run reads
    std::string name;
};
