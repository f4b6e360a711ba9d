#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

class SettingsStore;

// The prize of a wheel spin that has started and not yet been paid, kept in
// the settings store from the moment the spin starts. A spin cut short (the
// scene left, the program closed or killed) is paid from it at once or at
// the next start, and never twice.
//
// Paying takes three writes, each committed on its own: the record gets the
// balance the payment will leave, the balance is written, the record goes.
// A kill between any two leaves a state that settle() finishes correctly: a
// stored balance equal to the recorded one means the coins are in.
class WheelPendingPrize {
public:
    static constexpr const char* kKey = "WheelPendingPrize";
    static constexpr int kMaxPrize = 1000;  // the wheel's largest prize

    struct Record {
        std::int32_t prize = 0;
        std::int32_t day = 0;  // day of the month the spin was made on
        std::optional<std::int32_t> balanceAfter;  // set once the payment has begun
    };

    // Stores the prize of the spin that starts now.
    static void begin(SettingsStore& settings, std::int32_t prize, std::int32_t day);
    static bool isPending(const SettingsStore& settings);

    // Pays a pending prize through the profile's balance and removes the
    // record. Returns the coins paid now (0 when nothing was pending or the
    // coins were already in). A damaged record is logged and dropped.
    static std::int32_t settle(SettingsStore& settings);

    // The stored record; nullopt when there is none or it is damaged.
    static std::optional<Record> read(const SettingsStore& settings);
    static std::string format(const Record& record);
    static std::optional<Record> parse(const std::string& text);

    WheelPendingPrize() = delete;
};

}  // namespace vantor
