#pragma once
// The attribution service: ad revenue reports with the paying network, the
// mediation network, the amount, the currency and extra string pairs.
#include <string>
#include <utility>
#include <vector>

// The mediation networks the attribution service knows by name.
enum class MediationNetwork { Custom, TestMediation };

// "custom", "test_mediation".
const char* ToString(MediationNetwork network);

struct AdRevenueReport {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    double revenue = 0.0;
    std::string currency;
    // Kept in the order given.
    std::vector<std::pair<std::string, std::string>> additionalParameters;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};
