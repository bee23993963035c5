/*
 * Holds the fixed table of the six example links and answers which link a spec opens or belongs
 * to, whether a link is active in the spec table, and what breaking it writes. Callers find a link
 * with linkOfListSpec or linkOfMember, read its name and flag cells with linkState, then turn that
 * state into a LinkBreak with linkBreakFor and write it with applyLinkBreak.
 */
#include "spec/example_links.h"

#include "base/text_number.h"
#include "spec/catalogue.h"

namespace lw::spec {

namespace {

// Scans up to the first negative entry, the kEnd marker, so specs after it are never matched; a
// list without a marker is scanned to its end.
template <size_t N> bool holds(const std::array<int, N>& list, int spec) {
    for (int s : list) {
        if (s < 0) return false;
        if (s == spec) return true;
    }
    return false;
}

constexpr int kEnd = -1;

// Fields in order: list spec, the list value meaning the named example, name cell, flag cell,
// category files, entry-box members, member lists, power-curve flag. Only the engine group counts
// the power-curve table as a member.
const std::array<ExampleLink, 6> kLinks{{
    {kEngineMethod,
     4,
     kEngineExampleName,
     kEngineExampleMethod,
     {"ENG", "", ""},
     {1, 2, 3, 4, 5, kEnd},
     {6, kEnd},
     true},
    {kLaunchDevice,
     5,
     kLaunchExampleName,
     kLaunchExampleFlag,
     {"CLUTCH", "RCLUTCH", "CONV"},
     {2, 3, 4, 5, 6, 7, 8, 18, kEnd},
     {1, kEnd},
     false},
    {kTransmissionChoice,
     2,
     kTransExampleName,
     kTransExampleFlag,
     {"TRANS", "", ""},
     {12, 13, 14, 15, 16, 17, kEnd},
     {11, 19, 20, 21, 22, 23, kEnd},
     false},
    {kBodyChoice,
     2,
     kBodyExampleName,
     kBodyExampleFlag,
     {"BODY", "", ""},
     {7, 8, 9, 10, 13, 14, 15, 16, 17, kEnd},
     {6, 11, 12, kEnd},
     false},
    {kNonDrivingTireChoice,
     3,
     kNonDrivingTireExampleName,
     kNonDrivingTireExampleFlag,
     {"FTIRE", "RTIRE", ""},
     {1, 2, kEnd},
     {kEnd},
     false},
    // The traction factor (spec 8) is left out on purpose: it may change without breaking the link.
    {kDrivingTireChoice,
     2,
     kDrivingTireExampleName,
     kDrivingTireExampleFlag,
     {"FTIRE", "RTIRE", ""},
     {4, 5, 7, 9, kEnd},
     {6, kEnd},
     false},
}};

} // namespace

const std::array<ExampleLink, 6>& exampleLinks() {
    return kLinks;
}

// Returns the first entry whose list spec matches; each entry's list spec is a different cell.
const ExampleLink* linkOfListSpec(int menu, int spec) {
    for (const auto& l : kLinks)
        if (l.listSpec.menu == menu && l.listSpec.spec == spec) return &l;
    return nullptr;
}

// Only member specs in the same menu as the link's list spec match, and the list spec itself is in
// no member array, so it finds no link here.
const ExampleLink* linkOfMember(int menu, int spec) {
    for (const auto& l : kLinks)
        if (l.listSpec.menu == menu && (holds(l.textMembers, spec) || holds(l.listMembers, spec))) return &l;
    return nullptr;
}

bool ExampleLinkState::active() const {
    if (!link) return false;
    // The engine's flag holds the example's method, which may be 0, so its link is active on a
    // non-empty name alone.
    if (link->listSpec.menu == kMenuEngine) return !name.empty();
    return base::val(flag) != 0.0;
}

ExampleLinkState linkState(const SpecTable& table, const ExampleLink& link) {
    return ExampleLinkState{&link, table.get(link.nameCell), table.get(link.flagCell)};
}

ExampleLinkState memberLinkState(const SpecTable& table, int menu, int spec) {
    const ExampleLink* link = linkOfMember(menu, spec);
    if (!link) return {};
    return linkState(table, *link);
}

int fallbackItem(const ExampleLinkState& state) {
    if (!state.link) return 0;
    const CellRef list = state.link->listSpec;
    if (list.menu == kMenuEngine) {
        // The example's own method; anything else falls back to the simplest description.
        double m = base::val(state.flag);
        // A stored method of 1 or 2 is kept as the fallback; any other value, such as 4, falls
        // back to item 0.
        return (m == 1.0 || m == 2.0) ? static_cast<int>(m) : 0;
    }
    if (list.menu == kMenuTransmission && list.spec == kLaunchDevice.spec)
        return base::val(state.flag) == 1.0 ? 1 : 3; // user-defined clutch, else user-defined converter
    // The non-driving tire list falls back to item 1; every other group falls back to item 0.
    if (list.menu == kMenuTires && list.spec == kNonDrivingTireChoice.spec) return 1;
    return 0;
}

std::optional<LinkBreak> linkBreakFor(const ExampleLinkState& state) {
    // active() is not checked here, so an inactive link still yields a break as long as the state
    // has a link.
    if (!state.link) return std::nullopt;
    return LinkBreak{state.link->nameCell, state.link->flagCell, state.link->listSpec, fallbackItem(state)};
}

void applyLinkBreak(SpecTable& table, const LinkBreak& brk) {
    table.set(brk.nameCell, "");
    table.set(brk.flagCell, "");
    // The fallback item is written as a plain number after both link cells are emptied.
    table.set(brk.listSpec, base::plain(static_cast<double>(brk.fallbackItem)));
}

} // namespace lw::spec
