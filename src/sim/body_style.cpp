/*
 * Looks up aerodynamic defaults for a body-style text. bodyStyleDefaults takes the first kStyles
 * row whose name occurs in the text and adjusts a copy of its values. The plain Dragster row is
 * adjusted by wing words, and passenger-car rows go through applyPassengerCarRules for quality,
 * decade and spoiler words.
 */
#include "sim/body_style.h"

#include <array>

namespace lw::sim {

namespace {

// passengerCar decides whether the quality, decade and spoiler rules run.
struct StyleRow {
    std::string_view word;
    AeroDefaults defaults;
    bool passengerCar;
};

// Order matters: longer names come before the shorter names they contain.
constexpr std::array<StyleRow, 16> kStyles{{
    {"Pro Stock Car", {19, 0.33, 0.1, 0.1, 52}, false},
    {"Pro Stock Truck", {20, 0.37, 0.1, 0.1, 54}, false},
    {"Altered/Roadster", {17, 0.6, 0.2, 0.2, 56}, false},
    {"Sport Motorcycle", {7, 0.6, 0.2, 0.2, 43}, false},
    {"Motorcycle", {7, 0.7, 0.2, 0.2, 45}, false},
    {"Pro Stock Bike", {5, 0.45, 0.1, 0.2, 36}, false},
    {"Jr Dragster", {9, 0.65, 0.2, 0.2, 48}, false},
    {"Dragster - No Wing", {13, 0.6, 0.2, 0.2, 48}, false},
    {"Dragster", {16, 1, -0.4, -0.2, 90}, false},
    {"Funny Car", {18.5, 0.45, 0.2, 0.2, 54}, false},
    {"Compact", {19, 0.37, 0.3, 0.3, 54}, true},
    {"Sports Car", {19.5, 0.33, 0.3, 0.3, 48}, true},
    {"Pony Car", {20, 0.34, 0.3, 0.3, 52}, true},
    {"Intermediate", {22, 0.37, 0.3, 0.3, 53}, true},
    {"Full Size", {24, 0.39, 0.3, 0.3, 55}, true},
    {"Pickup", {29, 0.5, 0.2, 0.2, 70}, true},
}};

bool has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Decade factors: area and drag multiply, height adds inches.
struct Decade {
    std::string_view word;
    double area;
    double drag;
    double height;
};

constexpr std::array<Decade, 5> kDecades{{
    {"50's", 1.1, 1.4, 3},
    {"60's", 1.05, 1.3, 2},
    {"70's", 1.1, 1.2, 1},
    {"80's", 1.05, 1.1, 0},
    {"90's", 1, 1.05, 0},
}};

void applyPassengerCarRules(std::string_view t, AeroDefaults& d) {
    if (t.starts_with("Good")) d.dragCoeff *= 0.94;
    // Only the first decade found counts; "Pony Car 60's" turns 20, 0.34 and 52 into area 21, drag
    // 0.442 and height 54.
    for (const Decade& decade : kDecades) {
        if (!has(t, decade.word)) continue;
        d.frontalAreaSqFt *= decade.area;
        d.dragCoeff *= decade.drag;
        // Trucks and spoiler cars keep the modern height.
        if (!has(t, "Pickup") && !has(t, "Spoilers")) d.heightIn += decade.height;
        break;
    }
    // The spoiler variants exclude each other: Best Combo is checked before Downforce, and plain
    // spoilers cut drag by 5 %.
    if (has(t, "Spoilers")) {
        if (has(t, "Best Combo")) {
            d.dragCoeff *= 1.05;
            d.frontLiftCoeff -= 0.1;
            d.rearLiftCoeff -= 0.05;
        } else if (has(t, "Downforce")) {
            d.dragCoeff *= 1.15;
            d.frontLiftCoeff -= 0.3;
            d.rearLiftCoeff -= 0.1;
        } else {
            d.dragCoeff *= 0.95;
        }
    }
}

} // namespace

std::optional<AeroDefaults> bodyStyleDefaults(std::string_view style) {
    for (const StyleRow& row : kStyles) {
        if (!has(style, row.word)) continue;
        AeroDefaults d = row.defaults;
        // Only the row named exactly Dragster takes these; the Jr and No Wing rows do not.
        // "Dragster Aero. Front+Rear" ends at drag 0.93 and rear lift -0.3.
        if (row.word == "Dragster") {
            if (has(style, "Aero.")) d.dragCoeff -= 0.1;
            if (has(style, "Front+Rear")) {
                d.rearLiftCoeff -= 0.1;
                d.dragCoeff += 0.03;
            }
        }
        if (row.passengerCar) applyPassengerCarRules(style, d);
        return d;
    }
    return std::nullopt;
}

} // namespace lw::sim
