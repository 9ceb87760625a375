#include "editor/scenarioclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

namespace ScenarioClipboard {

void Put(QClipboard& clipboard, const SCENARIO::Image& image)
{
    auto* data = new QMimeData;
    data->setData(Format(), QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    clipboard.setMimeData(data, QClipboard::Clipboard);
}

bool Holds(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasFormat(Format());
}

} // namespace ScenarioClipboard
