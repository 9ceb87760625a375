/*
 * Keeps a slot's texts in fixed-width, NUL-padded fields and converts the slot to and from its
 * 176-byte image. The setters and getters go through storeText and loadText, so width and padding
 * are handled in one place. The image functions copy the fields as bytes but build the flag by
 * shifting, which keeps its byte order independent of the host.
 */
#include "core/scenario/scenario.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

template <std::size_t N>
void storeText(std::array<char, N>& field, std::string_view text)
{
    field.fill('\0');
    // Without a NUL, find gives npos, the largest size, so the minimum falls to the text's length
    // or the field width.
    const auto end = std::min({text.size(), text.find('\0'), N});
    std::copy_n(text.data(), end, field.data());
}

template <std::size_t N>
std::string loadText(const std::array<char, N>& field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}

} // namespace

void SCENARIO::Reset()
{
    bActive = 0;
    SetName("Unused");
    SetDescription("Unused");
}

void SCENARIO::SetName(std::string_view text) { storeText(szName, text); }
void SCENARIO::SetDescription(std::string_view text) { storeText(szDescription, text); }
std::string SCENARIO::GetName() const { return loadText(szName); }
std::string SCENARIO::GetDescription() const { return loadText(szDescription); }

SCENARIO::Image SCENARIO::toImage() const
{
    Image image{};
    std::memcpy(image.data(), szName.data(), SCENARIO_NAME_LEN);
    std::memcpy(image.data() + 14, szDescription.data(), SCENARIO_DESC_LEN);
    const auto flag = static_cast<std::uint16_t>(bActive);
    // A flag of -2 is 0xFFFE here and goes out as FE, then FF.
    image[174] = static_cast<unsigned char>(flag & 0xFF);
    image[175] = static_cast<unsigned char>(flag >> 8);
    return image;
}

SCENARIO SCENARIO::fromImage(const Image& image)
{
    SCENARIO s;
    std::memcpy(s.szName.data(), image.data(), SCENARIO_NAME_LEN);
    std::memcpy(s.szDescription.data(), image.data() + 14, SCENARIO_DESC_LEN);
    s.bActive = static_cast<std::int16_t>(image[174] | (image[175] << 8));
    return s;
}

void resetTable(ScenarioTable& table)
{
    for (auto& s : table)
        s.Reset();
}

std::string scenarioListLine(int slot, const SCENARIO& scenario)
{
    // A two-digit slot takes seven bytes, as in "07. + " and its NUL.
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d. %c ", slot, scenario.bActive != 0 ? '+' : '-');
    return prefix + scenario.GetName();
}
