/*
 * Gives each mediation network its lower-case report name, with "custom" for values outside the
 * enumeration.
 */
#include "services/AttributionService.h"

const char* ToString(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::Custom: return "custom";
        case MediationNetwork::TestMediation: return "test_mediation";
    }
    return "custom";
}
