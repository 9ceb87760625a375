// Writes the bundled sample scenario file: invented scenarios, some active,
// some left "Unused", one name of the full 14 bytes and one description of
// the full 160 bytes.
#include "core/app/loadsavereport.h"
#include "core/scenario/scenariofile.h"

#include <iostream>

namespace {

struct Slot {
    int number;
    bool active;
    const char* name;
    const char* description;
};

constexpr Slot kSlots[] = {
    {0, true, "Iron Ford", "Hold the river crossing at dawn against the northern columns."},
    {1, true, "Kestrel Pass", "A mountain road, two batteries and a long night."},
    {2, true, "Siege of Varn", "The walls are old; the garrison is older. Break them before the thaw."},
    {3, true, "Ashen Marsh", "Reeds, fog and a supply train that must not be lost."},
    {4, true, "Thornwick Gate", // 14 bytes, fills the field
     "Storm the gatehouse, then hold the market square until the relief column arrives."},
    {5, true, "Dunmore Ridge",
     // 160 bytes, fills the field
     "Three brigades climb the ridge at first light while the cavalry screens the left flank. "
     "Take the crest, dig in, and deny the enemy the road beyond it by sunset."},
    {6, false, "Salt Flats", "An inactive draft: open ground, no cover, heat."},
    {7, true, "Harrow Mill", "Defend the mill and the bridge beside it.\r\nTwo turns of rain are forecast."},
    {8, true, "Copperfield", "Cross the orchards and take the village church."},
    {9, true, "Black Causeway", "A single road through the bog; whoever holds it wins."},
    {10, true, "Wyrmhollow", "Night assault on a fortified quarry."},
    {11, true, "Lantern Bay", "Land the marines, secure the lighthouse, signal the fleet."},
    {12, false, "Old Vell", "Retired from the campaign after play-testing."},
    {13, true, "Greyfen Woods", "Skirmishers only. Find the enemy camp before noon."},
    {14, true, "Carrow Heights", "Artillery duel across the valley."},
    {15, true, "Duke's Folly", "A half-built fortress and a very angry duke."},
    {16, true, "Emberfall", "The town burns; evacuate the wounded and hold the square."},
    {17, true, "Rookstone", "Take the tower and its signal fire."},
    {18, true, "Fenwatch", "Patrol the dykes; do not let the sluices open."},
    {19, true, "Highmoor", "An open battle on the moor in summer."},
    {20, true, "Last Redoubt", "Every unit left, one hill, no retreat."},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_sample OUT.bin\n";
        return 2;
    }
    ScenarioTable table;
    for (const auto& slot : kSlots) {
        table[slot.number].bActive = slot.active ? 1 : 0;
        table[slot.number].SetName(slot.name);
        table[slot.number].SetDescription(slot.description);
    }
    if (const auto status = writeScenarioFile(argv[1], table); !status) {
        std::cerr << ReportSaveLoadException(argv[1], status, FileDirection::writing) << '\n';
        return 1;
    }
    return 0;
}
