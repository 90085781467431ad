#include "kepttext.h"

#include <QStringDecoder>

#include <algorithm>

namespace lodestar {

namespace {

// Bytes as shown, and whether they were read as Latin-1 for not being UTF-8.
QString decode(std::string_view bytes, bool& latin1) {
    // A byte order mark at the start is a character of the text like any other: it goes back too.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString shown = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    latin1 = utf8.hasError();
    if (latin1) shown = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return shown;
}

} // namespace

KeptText::KeptText(std::string bytes)
    : bytes_(std::move(bytes)) {
    shown_ = decode(bytes_, latin1_);
}

KeptText::KeptText(std::string bytes, QString shown)
    : KeptText(std::move(bytes)) {
    shown_ = std::move(shown);
}

QString KeptText::show(std::string_view bytes) {
    bool latin1 = false;
    return decode(bytes, latin1);
}

std::string KeptText::bytesFor(const QString& now) const {
    if (now == shown_) return bytes_;
    const bool fitsLatin1 = std::all_of(now.begin(), now.end(), [](QChar c) { return c.unicode() < 0x100; });
    const QByteArray bytes = latin1_ && fitsLatin1 ? now.toLatin1() : now.toUtf8();
    return bytes.toStdString();
}

} // namespace lodestar
