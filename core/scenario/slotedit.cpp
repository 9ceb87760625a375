#include "core/scenario/slotedit.h"

SCENARIO SlotEdit::applyTo(SCENARIO record) const
{
    if (name)
        record.SetName(*name);
    if (description)
        record.SetDescription(*description);
    if (flag)
        record.bActive = static_cast<std::int8_t>(*flag); // as a load of that byte gives it
    else if (active)
        record.bActive = static_cast<std::int16_t>(*active ? 1 : 0);
    return record;
}
