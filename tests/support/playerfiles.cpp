#include "playerfiles.h"

#include "core/scenario/scenario.h"

#include <random>

namespace {

// A file the game could have written: every slot named, some active.
std::string baseImage()
{
    std::string image(QUORVALD_FILE_SIZE, '\0');
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        image[flagOffset(slot)] = slot % 3 == 0 ? '\1' : '\0';
        const std::string name = "Ridge " + std::to_string(slot);
        const std::string description = "Hold the ford at dawn, slot " + std::to_string(slot) + ".";
        image.replace(nameOffset(slot), name.size(), name);
        image.replace(descriptionOffset(slot), description.size(), description);
    }
    return image;
}

void put(std::string& image, int offset, std::string_view bytes) { image.replace(offset, bytes.size(), bytes); }

std::vector<PlayerFile> makeFiles()
{
    using namespace std::string_literals;
    std::vector<PlayerFile> files;
    const auto add = [&files](std::string label, auto change) {
        std::string image = baseImage();
        change(image);
        files.push_back({std::move(label), std::move(image)});
    };

    add("as_the_game_writes", [](std::string&) {});
    // The game overwrites a longer text with a shorter one and leaves the rest.
    add("bytes_after_the_nul", [](std::string& image) {
        for (int slot = 0; slot < MAX_SCENARIOS; slot += 2) {
            put(image, nameOffset(slot), "Fen\0Marsh old"s);
            put(image, descriptionOffset(slot), "Short.\0left over from a longer text\x01\xff"s);
        }
    });
    add("odd_flag_bytes", [](std::string& image) {
        const char flags[] = {'\0', '\1', '\2', '\x80', '\xff'};
        for (int slot = 0; slot < MAX_SCENARIOS; ++slot)
            image[flagOffset(slot)] = flags[slot % 5];
    });
    add("dos_graphics_in_names", [](std::string& image) {
        for (int slot = 0; slot < 31; ++slot) {
            const char graphic = static_cast<char>(slot + 1); // 01 to 1F
            put(image, nameOffset(slot), std::string{graphic, 'T', 'o', 'w', 'e', 'r', graphic});
        }
    });
    add("line_breaks_in_descriptions", [](std::string& image) {
        put(image, descriptionOffset(0), "First line\r\nSecond line"s);
        put(image, descriptionOffset(1), "Lone LF\nhere"s);
        put(image, descriptionOffset(2), "Lone CR\rhere"s);
        put(image, descriptionOffset(3), "\r\n\r\nTwo empty lines first"s);
        put(image, descriptionOffset(4), "Ends in a break\r\n"s);
    });
    add("full_fields_without_nul", [](std::string& image) {
        for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
            put(image, nameOffset(slot), std::string(SCENARIO_NAME_LEN, static_cast<char>('A' + slot % 26)));
            put(image, descriptionOffset(slot), std::string(SCENARIO_DESC_LEN, static_cast<char>('a' + slot % 26)));
        }
    });
    add("windows_and_dos_letters", [](std::string& image) {
        put(image, nameOffset(5), "Caf\xe9 \x82t\xe9"s);
        put(image, descriptionOffset(5), "\xc4\xd6\xdc \x80 \x9f \xb0\xb1\xb2\xdb"s);
    });
    add("all_zero", [](std::string& image) { image.assign(QUORVALD_FILE_SIZE, '\0'); });
    add("random_bytes", [](std::string& image) {
        std::mt19937 random(20261225);
        std::uniform_int_distribution<int> byte(0, 255);
        for (char& c : image)
            c = static_cast<char>(byte(random));
    });
    return files;
}

} // namespace

int flagOffset(int slot) { return slot; }
int nameOffset(int slot) { return MAX_SCENARIOS + slot * SCENARIO_NAME_LEN; }
int descriptionOffset(int slot) { return MAX_SCENARIOS * (1 + SCENARIO_NAME_LEN) + slot * SCENARIO_DESC_LEN; }

const std::vector<PlayerFile>& playerFiles()
{
    static const std::vector<PlayerFile> files = makeFiles();
    return files;
}
