#pragma once

#include "settings/settingsfile.h"
#include "compare/compareoptionsstore.h"

// The results window's display options kept in the application's settings
// file. The file must outlive the store.
class SettingsCompareOptions : public CompareOptionsStore {
public:
    explicit SettingsCompareOptions(SettingsFile& settings) : m_settings(settings) {}

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;

private:
    SettingsFile& m_settings;
};
