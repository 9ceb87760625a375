#pragma once

#include <string>
#include <vector>

// What a kind of document offers to a file dialog: the name shown for its
// files and their extension, dot included ("Quorvald Files (*.bin)", ".bin").
struct DocumentFileType {
    std::string filterName;
    std::string filterExtension;
};

// Fills the filter of the compare dialog's file browser, "name|*ext|" for
// each document type in order and one more "|" at the end, and the default
// extension, the first type's extension. Both strings are emptied first.
// The editor's one type gives "Quorvald Files (*.bin)|*.bin||" and ".bin".
void BuildFileFilter(const std::vector<DocumentFileType>& types, std::string& filter, std::string& defaultExtension);

// The name filters of a file dialog for a filter of BuildFileFilter's form:
// one "name (pattern)" entry for each name and pattern pair up to the first
// empty name, or the name alone when it already ends in its own "(pattern)".
std::vector<std::string> nameFiltersFromFileFilter(const std::string& filter);
