// The vehicle-weight table of stock shipping weights (\lwpexmp\vehweight.txt) and the estimate the weight
// calculator makes from it for a year, make, model, body style, transmission and top.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lw::calc {

struct VehicleRecord {
    int year = 0; // four digits
    std::string make, model, body;
    double baseLb = 0;
    double automaticLb = -1; // extra weight with an automatic; -1 not available
    double convertibleLb = -1;
};

// Records after the 8 header lines, 7 lines each; a short last record is dropped.
std::vector<VehicleRecord> parseVehicleWeights(const std::vector<std::string>& lines);
// A missing file gives no records.
std::vector<VehicleRecord> readVehicleWeights(const std::filesystem::path& programFolder);

// Distinct trimmed makes in file order; models of a make; body styles of a make's model.
std::vector<std::string> vehicleMakes(const std::vector<VehicleRecord>& records);
std::vector<std::string> vehicleModels(const std::vector<VehicleRecord>& records, const std::string& make);
std::vector<std::string> vehicleBodies(const std::vector<VehicleRecord>& records, const std::string& make,
                                       const std::string& model);

struct WeightQuery {
    int year = 0;
    std::string make, model, body;
    bool automatic = false;
    bool convertible = false;
    double addedLb = 0;
    double fuelGallons = 0;
};

struct WeightEstimate {
    std::optional<double> weightLb; // rounded to 10 lb
    std::string description;
};

WeightEstimate estimateVehicleWeight(const std::vector<VehicleRecord>& records, const WeightQuery& q);

// What the description says until every list has a choice.
extern const char* const kVehicleWeightIntro;

} // namespace lw::calc
