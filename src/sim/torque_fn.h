// A non-owning reference to "engine torque at RPM": the drivetrain models take the engine as a callable
// so the run loop can hand them the real power curve (with its throttle, ram and nitrous state) without
// these models depending on how the curve is built. Cheap to copy, never allocates.
#pragma once

#include <memory>
#include <type_traits>

namespace lw::sim {

// Wraps any callable `double(double rpm)` returning torque in ft-lb. The callable must outlive the
// reference (pass lambdas straight into the call). A non-finite return value means the engine could
// not be evaluated; the per-step models report that as a failure instead of computing with it.
class TorqueFn {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TorqueFn> &&
             std::is_invocable_r_v<double, std::remove_reference_t<F>&, double>) TorqueFn(F&& f)
    noexcept { // NOLINT(google-explicit-constructor): meant to convert at call sites
        using Target = std::remove_reference_t<F>;
        if constexpr (std::is_function_v<Target>) {
            m_target.fn = f;
            m_call = [](Target_ t, double rpm) -> double { return static_cast<double>(t.fn(rpm)); };
        } else if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> &&
                             std::is_function_v<std::remove_pointer_t<std::remove_cvref_t<F>>>) {
            m_target.fn = f;
            m_call = [](Target_ t, double rpm) -> double { return static_cast<double>(t.fn(rpm)); };
        } else {
            m_target.obj = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            m_call = [](Target_ t, double rpm) -> double {
                return static_cast<double>((*static_cast<Target*>(t.obj))(rpm));
            };
        }
    }

    double operator()(double rpm) const { return m_call(m_target, rpm); }

private:
    union Target_ {
        void* obj;
        double (*fn)(double);
    };
    Target_ m_target{};
    double (*m_call)(Target_, double) = nullptr;
};

} // namespace lw::sim
