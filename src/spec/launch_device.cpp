/*
 * Each reading tests the launch-device value and, for 5, the example's flag or name; every reading
 * treats values below 2 as a clutch, and they differ on 2, 4 and examples.
 */
#include "spec/launch_device.h"

#include "base/text_number.h"
#include "spec/catalogue.h"

namespace lw::spec {

namespace {

double device(const SpecTable& s) {
    return s.value(kLaunchDevice);
}

double exampleFlag(const SpecTable& s) {
    return s.value(kLaunchExampleFlag);
}

} // namespace

bool converterForRun(const SpecTable& specs) {
    const double d = device(specs);
    // A pick in progress (2) or an example whose flag is not 1 runs as a converter.
    return !(d < 2 || (d == 5 && exampleFlag(specs) == 1));
}

bool converterForShiftPick(const SpecTable& specs) {
    const double d = device(specs);
    return d == 3 || (d == 5 && exampleFlag(specs) == 2);
}

bool converterForChecks(const SpecTable& specs) {
    const double d = device(specs);
    return d == 3 || d == 4 || (d == 5 && exampleFlag(specs) == 2);
}

bool converterForMenus(const SpecTable& specs) {
    const double d = device(specs);
    // Values of 5 and above are judged only by the example's name, whatever the flag holds.
    if (d < 5) return d == 3 || d == 4;
    return base::startsWith(specs.get(kLaunchExampleName), "Ex Con");
}

bool automaticForLibrary(const SpecTable& specs) {
    const double d = device(specs);
    // Unlike converterForRun, an unfinished clutch pick (2) does not count as automatic here.
    return !(d < 3 || (d == 5 && exampleFlag(specs) == 1));
}

} // namespace lw::spec
