#pragma once

#include <optional>

// The routing layouts of a company's parameters (LAYOUT_EXPORTACAO_DADOS), each named by the router it
// sends to. The numbers are the layout numbers stored in the parameters.
enum class Roteirizador : int { Generico = 1, Visilog = 2, PathFind = 3, Ravex = 4, Roadnet = 5 };

// The router of a stored layout number; none for a number outside 1 to 5 (a company without parameters
// reads 0).
inline std::optional<Roteirizador> roteirizadorDoLeiaute(int leiaute) {
    if (leiaute < static_cast<int>(Roteirizador::Generico) ||
        leiaute > static_cast<int>(Roteirizador::Roadnet))
        return std::nullopt;
    return static_cast<Roteirizador>(leiaute);
}
