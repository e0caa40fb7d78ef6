#include "decimal.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(DecimalQuotient, DividesTheDecimalNumbersBehindTheDoubles) {
    const struct {
        double dividend;
        double divisor;
        double quotient;
    } cases[] = {
        // Halves that binary division puts just below or above.
        {2.3, 0.92, 2.5},
        {0.7, 0.2, 3.5},
        {0.35, 0.1, 3.5},
        {1.05, 0.3, 3.5},
        {-2.3, 0.92, -2.5},
        {2.3, -0.92, -2.5},
        {1234.5, 2, 617.25},
        {1, 3, 1.0 / 3},
        {2, 3, 2.0 / 3},
        {0, 0.92, 0},
        {12345678901.2345, 0.0001, 123456789012345}, // 15 significant digits, the most a value keeps
        {1e-300, 1e300, 0},                          // below the smallest double
        {1e300, 1e-300, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalQuotient(c.dividend, c.divisor), c.quotient) << c.dividend << " / " << c.divisor;
    EXPECT_TRUE(std::isnan(
        decimalQuotient(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity())));
}
