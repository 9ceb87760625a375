#include "gui/editor/scenarioclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

namespace ScenarioClipboard {

void put(QClipboard& clipboard, const SCENARIO::Image& image)
{
    auto* data = new QMimeData;
    data->setData(Format(), QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    clipboard.setMimeData(data, QClipboard::Clipboard);
}

std::optional<SCENARIO> Get(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasFormat(Format()))
        return std::nullopt;
    const QByteArray bytes = data->data(Format());
    SCENARIO::Image image;
    if (bytes.size() != qsizetype(image.size()))
        return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return SCENARIO::fromImage(image);
}

bool holds(const QClipboard& clipboard) { return Get(clipboard).has_value(); }

} // namespace ScenarioClipboard
