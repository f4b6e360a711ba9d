/*
 * Turns a stored value into cell text and orders two values, in both cases by switching on kind()
 * and reading the variant's matching alternative. Since kind() casts the variant index, Kind and
 * the alternatives must keep the same order, or std::get throws.
 */
#include "services/TableValue.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantor {

std::string TableValue::toString() const {
    switch (kind()) {
    case Kind::None:
        return "";
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(value_));
    case Kind::Real: {
        const double d = std::get<double>(value_);
        // Handled before to_chars, whose NaN spelling can carry a sign.
        if (std::isnan(d)) return "NaN";
        std::array<char, 32> buffer{};
        auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d);
        return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
    }
    case Kind::Text:
        return std::get<std::string>(value_);
    }
    return "";
}

namespace {

template <class T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::optional<int> TableValue::compare(const TableValue& a, const TableValue& b) {
    if (!a.isComparable() || !a.sameType(b)) return std::nullopt;
    switch (a.kind()) {
    case Kind::Integer:
        return threeWay(std::get<std::int64_t>(a.value_), std::get<std::int64_t>(b.value_));
    case Kind::Real: {
        const double x = std::get<double>(a.value_);
        const double y = std::get<double>(b.value_);
        // A number maps to true and NaN to false, so NaN against 3.5 gives -1 and two NaNs give 0.
        if (std::isnan(x) || std::isnan(y)) return threeWay(!std::isnan(x), !std::isnan(y));
        return threeWay(x, y);
    }
    case Kind::Text:
        return threeWay(std::get<std::string>(a.value_), std::get<std::string>(b.value_));
    case Kind::None:
        break;
    }
    return std::nullopt;
}

}  // namespace vantor
