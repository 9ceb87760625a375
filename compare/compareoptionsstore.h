#pragma once

#include <string>

// Where the comparison results window keeps its five display options: the
// application's settings, section kCompareSection. Reads follow
// GetProfileInt (a missing key gives the default); writes store an integer
// at once.
class CompareOptionsStore {
public:
    virtual ~CompareOptionsStore() = default;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
};

inline constexpr const char* kCompareSection = "Compare";
