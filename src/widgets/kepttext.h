#pragma once
#include <QMetaType>
#include <QString>

#include <string>
#include <string_view>

namespace lodestar {

// A text of bytes as a widget shows it, with the bytes it was shown from. Core text is bytes, mostly
// UTF-8, but an older 8-bit file (a Latin-1 engine database, a Latin-1 page) holds bytes that are no
// UTF-8: those are shown as Latin-1, one character a byte. What a person leaves as it was shown goes
// back as the very bytes it came from, so a window never rewrites bytes it did not change; an edited
// text keeps the original's Latin-1 while every character fits it, and is UTF-8 otherwise.
class KeptText {
public:
    KeptText() = default;
    explicit KeptText(std::string bytes);
    // `shown` is the text as the widget gives it back once set, should the widget have changed it.
    KeptText(std::string bytes, QString shown);

    // How bytes are shown: as UTF-8 when they are UTF-8, else as Latin-1.
    static QString show(std::string_view bytes);

    const std::string& bytes() const { return bytes_; }
    const QString& shown() const { return shown_; }
    // The bytes of what a widget shows now: the original bytes while it shows them unchanged.
    std::string bytesFor(const QString& now) const;

private:
    std::string bytes_;
    QString shown_;
    bool latin1_ = false;
};

} // namespace lodestar

Q_DECLARE_METATYPE(lodestar::KeptText)
