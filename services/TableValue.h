#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantor {

// One cell of a data table: nothing, a whole number, a real number or a text.
// A table's column must hold one kind of value from row to row, so that
// sorting by it compares like with like.
class TableValue {
public:
    enum class Kind { None, Integer, Real, Text };

    TableValue() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TableValue(T v) : value_(static_cast<std::int64_t>(v)) {}
    template <std::floating_point T>
    TableValue(T v) : value_(static_cast<double>(v)) {}
    TableValue(const char* v) : value_(std::string(v ? v : "")) {}
    TableValue(std::string_view v) : value_(std::string(v)) {}
    TableValue(std::string v) : value_(std::move(v)) {}
    // A flag would silently become a number; say what it should show instead.
    TableValue(bool) = delete;

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool sameType(const TableValue& other) const { return kind() == other.kind(); }
    // Whether the value has an order: everything but None.
    bool isComparable() const { return kind() != Kind::None; }

    // As shown in a cell: whole numbers plainly, reals in their shortest exact
    // form ("2.5"), texts as they stand, nothing as "".
    std::string toString() const;

    // Below zero, zero or above zero as a is before, level with or after b;
    // nothing when the two cannot be ordered against each other (either is
    // None, or they are of different kinds). Reals order NaN before every
    // number so that a sort always sees a consistent order.
    static std::optional<int> compare(const TableValue& a, const TableValue& b);

    bool operator==(const TableValue&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> value_;
};

}  // namespace vantor
