#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int MAX_SCENARIOS = 40;
inline constexpr int SCENARIO_NAME_LEN = 14;
inline constexpr int SCENARIO_DESC_LEN = 160;
inline constexpr int QUORVALD_FILE_SIZE = 7000;
inline constexpr int kScenarioImageSize = 176;

// One scenario slot, laid out exactly as the game and the private clipboard
// format hold it: name (14 bytes), description (160 bytes), 16-bit flag.
// Text fields hold their bytes and then NUL bytes to the end of the field;
// a full field has no terminator. Every operation that stores text keeps
// that invariant, so records compare byte for byte.
struct SCENARIO {
    std::array<char, SCENARIO_NAME_LEN> szName;
    std::array<char, SCENARIO_DESC_LEN> szDescription;
    std::int16_t bActive;

    using Image = std::array<unsigned char, kScenarioImageSize>;

    SCENARIO() { Reset(); }

    // Inactive, name and description "Unused".
    void Reset();
    // Clears the field, then copies the text up to its end, its first NUL or
    // the field width, whichever comes first.
    void SetName(std::string_view text);
    void SetDescription(std::string_view text);
    // The field's bytes up to the first NUL, never more than the field width.
    std::string GetName() const;
    std::string GetDescription() const;

    // The 176-byte image: fields as they lie, the flag little-endian.
    Image toImage() const;
    static SCENARIO fromImage(const Image& image);

    friend bool operator==(const SCENARIO&, const SCENARIO&) = default;
};

static_assert(sizeof(SCENARIO) == kScenarioImageSize);
static_assert(offsetof(SCENARIO, szName) == 0);
static_assert(offsetof(SCENARIO, szDescription) == 14);
static_assert(offsetof(SCENARIO, bActive) == 174);

using ScenarioTable = std::array<SCENARIO, MAX_SCENARIOS>;

// Puts every slot, slot 0 first, into the reset state.
void resetTable(ScenarioTable& table);

// The list line of a slot: "%02d. %c %s", '+' for active, '-' for inactive.
std::string scenarioListLine(int slot, const SCENARIO& scenario);
