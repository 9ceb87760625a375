#include "compare/settingscompareoptions.h"

int SettingsCompareOptions::GetProfileInt(const std::string& section, const std::string& key, int defaultValue)
{
    return m_settings.GetProfileInt(section, key, defaultValue);
}

void SettingsCompareOptions::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    // A settings file that cannot be written never stops the window.
    m_settings.WriteProfileInt(section, key, value);
}
