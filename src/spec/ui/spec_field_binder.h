/*
 * Adapts the generic field binder to a SpecTable. The using-declarations keep the base fillEdits
 * and store overloads visible. The two added overloads read and write one menu's cells by spec
 * number, and store passes its optional stores filter through to the base.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/field_binder.h"
#include "spec/spec_table.h"

namespace lw::spec::ui {

// The field binder over one menu's cells of a SpecTable.
class SpecFieldBinder : public platform::FieldBinder {
public:
    using FieldBinder::FieldBinder;
    using FieldBinder::fillEdits;
    using FieldBinder::store;
    void fillEdits(const spec::SpecTable& t, int menu) {
        FieldBinder::fillEdits([&](int s) { return t.get(menu, s); });
    }
    void store(spec::SpecTable& t, int menu, const std::function<bool(int)>& stores = {}) const {
        FieldBinder::store([&](int s, const std::string& v) { t.set(menu, s, v); }, stores);
    }
};

} // namespace lw::spec::ui
