// Example links: a group of specs taken whole from a named example stays linked to it by a name cell and a
// flag cell until one of its member specs changes; breaking the link sets the group's list to a fallback
// item.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "spec/spec_table.h"

namespace lw::spec {

struct ExampleLink {
    CellRef listSpec;
    int namedValue; // list value meaning "the named example"
    CellRef nameCell;
    CellRef flagCell;                           // for the engine: the example's own method
    std::array<std::string_view, 3> categories; // example category files; unused entries empty
    std::array<int, 16> textMembers;            // entry boxes of the group, -1 ends the list
    std::array<int, 8> listMembers;             // member lists (not the link's own list spec), -1 ends
    bool powerCurveMember = false;              // the power-curve table belongs to the group
};

// The six links, in menu order.
const std::array<ExampleLink, 6>& exampleLinks();

// The link whose own list spec this is; nullptr when none.
const ExampleLink* linkOfListSpec(int menu, int spec);
// The link whose group this spec belongs to (an entry box or list other than the link's own list spec).
const ExampleLink* linkOfMember(int menu, int spec);

// The link as it stands in the table.
struct ExampleLinkState {
    const ExampleLink* link = nullptr;
    std::string name; // the name cell
    std::string flag; // the flag cell

    // The engine's flag cell holds the example's method, which may be 0, so the engine's link is active while
    // its name cell holds a name; the other groups are active while their flag cell is non-zero.
    bool active() const;
};

ExampleLinkState linkState(const SpecTable& table, const ExampleLink& link);
// State of the link whose group holds this member spec; no link when the spec is in no group.
ExampleLinkState memberLinkState(const SpecTable& table, int menu, int spec);

// The item the link's list spec takes when the link is broken.
int fallbackItem(const ExampleLinkState& state);

// What breaking a link writes into the table.
struct LinkBreak {
    CellRef nameCell;
    CellRef flagCell;
    CellRef listSpec;
    int fallbackItem = 0;
};

std::optional<LinkBreak> linkBreakFor(const ExampleLinkState& state);
// Empties the name and flag cells and sets the list spec to its fallback item; the screen then rebuilds
// the list, which no longer carries the name.
void applyLinkBreak(SpecTable& table, const LinkBreak& brk);


} // namespace lw::spec
