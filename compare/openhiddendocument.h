#pragma once

#include <QString>

#include <memory>

class CQuorvaldDoc;
class DocumentManager;

// Reads the named file into a document of its own that no window shows,
// whether or not the file is open elsewhere. A relative name is taken from
// the current directory; the letters of the path are kept as they are, since
// letter case tells files apart here. The path goes on the recent-file list.
// Null when the file could not be read, after the reader has said why.
std::unique_ptr<CQuorvaldDoc> OpenHiddenDocument(DocumentManager& docs, const QString& name);
