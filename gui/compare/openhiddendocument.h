#pragma once

#include <QString>

#include <memory>

class CQuorvaldDoc;
class QWidget;
struct CompareServices;

// Reads the named file into a document of its own that no window shows,
// whether or not the file is open elsewhere. A relative name is taken from
// the current directory; the letters of the path are kept as they are, since
// letter case tells files apart here. The path is recorded through the
// services' fileRead. Null when the file could not be read, after the user
// has been told why (the box belongs to `parent`).
std::unique_ptr<CQuorvaldDoc> OpenHiddenDocument(const CompareServices& services, QWidget* parent,
                                                 const QString& name);
