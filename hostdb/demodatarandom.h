#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <iterator>

namespace hostdb::demo {

// splitmix64: small, fast and the same on every platform and library version, so a seed always gives
// the same demo data (std::rand and the standard distributions give no such promise).
class DemoRandom final {
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to count - 1.
    int below(int count) { return int(next() % quint64(count)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // The index of one of the weights, drawn in proportion to it.
    int weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int draw = below(total);
        int index = 0;
        for (int weight : weights) {
            if (draw < weight)
                return index;
            draw -= weight;
            ++index;
        }
        return index - 1;
    }
    template <typename Values> const auto& pick(const Values& values) {
        return values[below(int(std::size(values)))];
    }

private:
    quint64 m_state;
};

} // namespace hostdb::demo
