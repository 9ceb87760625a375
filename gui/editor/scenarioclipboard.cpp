#include "gui/editor/scenarioclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

namespace scenarioclipboard {

void put(QClipboard& clipboard, const SCENARIO::Image& image)
{
    auto* data = new QMimeData;
    data->setData(format(), QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    clipboard.setMimeData(data, QClipboard::Clipboard);
}

std::optional<SCENARIO> get(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasFormat(format()))
        return std::nullopt;
    const QByteArray bytes = data->data(format());
    SCENARIO::Image image;
    if (bytes.size() != qsizetype(image.size()))
        return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return SCENARIO::fromImage(image);
}

bool holds(const QClipboard& clipboard) { return get(clipboard).has_value(); }

} // namespace ScenarioClipboard
