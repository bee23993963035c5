// Small analytic torque curves for model tests, independent of the power-curve builder.
#pragma once

namespace lw::test {

// A curve rising to 400 ft-lb at 3000 and falling to 350 at 6000, with its end point at 6300.
inline double testCurve(double rpm) {
    struct P {
        double rpm, torque;
    };
    static constexpr P pts[] = {{300, 0}, {1000, 300}, {3000, 400}, {6000, 350}, {6300, 7}};
    if (rpm <= pts[0].rpm || rpm >= pts[4].rpm) return 0;
    for (int i = 0; i < 4; ++i) {
        if (rpm <= pts[i + 1].rpm)
            return pts[i].torque +
                   (pts[i + 1].torque - pts[i].torque) * (rpm - pts[i].rpm) / (pts[i + 1].rpm - pts[i].rpm);
    }
    return 0;
}

} // namespace lw::test
