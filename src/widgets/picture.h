#pragma once
#include <QPixmap>

namespace lodestar {

// The product picture of the splash, About window and start page, drawn rather than shipped
// so it scales to any size.
QPixmap productPicture(const QSize& size);

} // namespace lodestar
