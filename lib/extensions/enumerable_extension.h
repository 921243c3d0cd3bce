// The element of a sequence with the least or greatest computed value. Ties keep the earliest;
// an empty sequence, or one whose values are all NaN or beyond the float range, gives T{}.
#pragma once

#include <ranges>
#include <utility>

namespace TesselLib::Extensions {

constexpr float kMaxFloat = 3.4028235e38f;

// The same over the elements that keep answers true for, without a filtered view (which the browser
// build's standard library lacks).
template <std::ranges::input_range Seq, class Keep, class F>
auto MinByWhere(Seq&& enumerable, Keep&& keep, F&& valueFunc) {
    using T = std::ranges::range_value_t<Seq>;
    T best{};
    float bestValue = kMaxFloat;
    for (auto&& e : enumerable) {
        if (!keep(e)) continue;
        float v = float(valueFunc(e));
        if (v < bestValue) {
            best = e;
            bestValue = v;
        }
    }
    return best;
}

template <std::ranges::input_range Seq, class Keep, class F>
auto MaxByWhere(Seq&& enumerable, Keep&& keep, F&& valueFunc) {
    // The greatest value is the least of its negation; NaN and out-of-range values stay out either way.
    return MinByWhere(std::forward<Seq>(enumerable), std::forward<Keep>(keep),
                      [&valueFunc](auto&& e) { return -float(valueFunc(e)); });
}

template <std::ranges::input_range Seq, class F>
auto MinBy(Seq&& enumerable, F&& valueFunc) {
    return MinByWhere(std::forward<Seq>(enumerable), [](auto&&) { return true; }, std::forward<F>(valueFunc));
}

template <std::ranges::input_range Seq, class F>
auto MaxBy(Seq&& enumerable, F&& valueFunc) {
    return MaxByWhere(std::forward<Seq>(enumerable), [](auto&&) { return true; }, std::forward<F>(valueFunc));
}

}  // namespace TesselLib::Extensions
