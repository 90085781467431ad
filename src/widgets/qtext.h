#pragma once
#include "core/lines.h"

#include <QString>
#include <QStringList>

namespace lodestar {

// Core text is bytes; widgets show it as UTF-8. These are the only crossings.
inline QString toQ(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQ(const QString& text) {
    return text.toUtf8().toStdString();
}
QStringList toQ(const Lines& lines);
Lines fromQ(const QStringList& lines);

} // namespace lodestar
